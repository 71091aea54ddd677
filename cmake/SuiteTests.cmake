# suite_add_tests(LIBS lib... [SPREAD_PARTS n SPREAD_TABLES tst_X:function...])
# Every tests/tst_*.cpp beside the calling CMakeLists.txt becomes one Qt Test executable,
# registered with CTest and run headless. Test programs stay out of the program folder.
# A program with long tables may spread them: tst_X then runs every other test function,
# and tst_X_rows_<k>of<n> each run one n-th of the tables' rows (cmake/SpreadTest.cmake),
# so `ctest -j` runs them side by side; rows added to a table later are spread as well.
function(suite_add_tests)
    if(NOT SUITE_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "SPREAD_PARTS" "LIBS;SPREAD_TABLES" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/tst_*.cpp)
    foreach(src ${tests})
        get_filename_component(name ${src} NAME_WE)
        add_executable(${name} ${src})
        target_link_libraries(${name} PRIVATE ${ARG_LIBS} SuiteTestSupport SuiteTestStartup Qt6::Test)
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
        target_compile_definitions(${name} PRIVATE
            SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
            SUITE_PROGRAM_DIR="${SUITE_PROGRAM_DIR}")
        set(tables)
        foreach(table ${ARG_SPREAD_TABLES})
            if(table MATCHES "^${name}:(.+)$")
                list(APPEND tables ${CMAKE_MATCH_1})
            endif()
        endforeach()
        if(tables)
            list(JOIN tables "," tables)
            set(entries)
            foreach(part RANGE 0 ${ARG_SPREAD_PARTS})
                set(entry ${name}_rows_${part}of${ARG_SPREAD_PARTS})
                if(part EQUAL 0)
                    set(entry ${name})
                endif()
                add_test(NAME ${entry}
                         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> -DPART=${part}
                                 -DPARTS=${ARG_SPREAD_PARTS} -DTABLES=${tables}
                                 -P ${CMAKE_SOURCE_DIR}/cmake/SpreadTest.cmake)
                list(APPEND entries ${entry})
            endforeach()
        else()
            add_test(NAME ${name} COMMAND ${name})
            set(entries ${name})
        endif()
        set_tests_properties(${entries} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_FONTDIR=/usr/share/fonts/truetype"
            TIMEOUT 300)
    endforeach()
endfunction()

# suite_add_library(NAME [CORE] [SOURCES files...] [LIBS libs...] [PRIVATE_LIBS libs...])
# A static library of every .cpp/.h in the calling folder (tests/ excluded), or of the
# SOURCES given. LIBS are what its headers expose to users; PRIVATE_LIBS only its sources
# use. A library in a folder named core, or marked CORE, is plain logic: see
# suite_check_core_libraries.
function(suite_add_library name)
    cmake_parse_arguments(ARG "CORE" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
    if(ARG_SOURCES)
        set(sources ${ARG_SOURCES})
    else()
        file(GLOB sources CONFIGURE_DEPENDS
            ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    endif()
    add_library(${name} STATIC ${sources})
    # Includes name their folder from the repository root ("Core/NumberText.h"), so the
    # headers of different programs never collide.
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    if(ARG_CORE OR folder STREQUAL "core")
        set_property(GLOBAL APPEND PROPERTY SUITE_CORE_LIBRARIES ${name})
    endif()
endfunction()

# Every library a target links, directly or through others (private links of static
# libraries included, as they end up in the program).
function(_suite_linked_libraries target out)
    set(seen)
    set(pending ${target})
    while(pending)
        list(POP_FRONT pending current)
        if(NOT TARGET ${current} OR current IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${current})
        get_target_property(aliased ${current} ALIASED_TARGET)
        if(aliased)
            list(APPEND pending ${aliased})
        endif()
        foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
            get_target_property(libs ${current} ${property})
            if(NOT libs)
                continue()
            endif()
            foreach(lib ${libs})
                string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
                list(APPEND pending ${lib})
            endforeach()
        endforeach()
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Plain-logic libraries (SuiteCore, every core/ library, the installer engine) are tested
# and used without a display: configuring fails when one of them links Gui or Widgets,
# directly or through another library.
function(suite_check_core_libraries)
    get_property(core_libraries GLOBAL PROPERTY SUITE_CORE_LIBRARIES)
    foreach(library ${core_libraries})
        _suite_linked_libraries(${library} linked)
        foreach(forbidden Qt6::Gui Qt6::Widgets Qt::Gui Qt::Widgets)
            if(forbidden IN_LIST linked)
                message(FATAL_ERROR "${library} is plain logic but links ${forbidden}")
            endif()
        endforeach()
    endforeach()
endfunction()
