# suite_add_tests(LIBS lib...)
# Every tests/tst_*.cpp beside the calling CMakeLists.txt becomes one Qt Test executable,
# registered with CTest and run headless. Test programs stay out of the program folder.
function(suite_add_tests)
    if(NOT SUITE_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/tst_*.cpp)
    foreach(src ${tests})
        get_filename_component(name ${src} NAME_WE)
        add_executable(${name} ${src})
        target_link_libraries(${name} PRIVATE ${ARG_LIBS} SuiteTestSupport SuiteTestStartup Qt6::Test)
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
        target_compile_definitions(${name} PRIVATE
            SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
            SUITE_PROGRAM_DIR="${SUITE_PROGRAM_DIR}")
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_FONTDIR=/usr/share/fonts/truetype"
            TIMEOUT 300)
    endforeach()
endfunction()

# suite_add_library(NAME [QT comps...] [LIBS libs...])
# A static library of every .cpp/.h in the calling folder (tests/ excluded).
function(suite_add_library name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${name} STATIC ${sources})
    # Includes name their folder from the repository root ("Core/NumberText.h"), so the
    # headers of different programs never collide.
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()
