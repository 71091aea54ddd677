# suite_add_fuzzers(LIBS lib...)
# Every fuzz/fuzz_*.cpp beside the calling CMakeLists.txt becomes a libFuzzer program in
# build/fuzz and a short CTest run, when the compiler links -fsanitize=fuzzer (clang);
# with any other compiler nothing is built. SUITE_FUZZ=ON also instruments the libraries,
# so the fuzzers are guided through their code.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=fuzzer)
check_cxx_source_compiles([=[
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *, std::size_t) { return 0; }
]=] SUITE_HAVE_LIBFUZZER)
unset(CMAKE_REQUIRED_LINK_OPTIONS)

option(SUITE_FUZZ "Instrument the libraries for the fuzz targets (clang with libFuzzer)" OFF)
if(SUITE_HAVE_LIBFUZZER AND SUITE_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined)
endif()

function(suite_add_fuzzers)
    if(NOT SUITE_HAVE_LIBFUZZER)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_*.cpp)
    foreach(src ${fuzzers})
        get_filename_component(name ${src} NAME_WE)
        add_executable(${name} ${src})
        target_link_libraries(${name} PRIVATE ${ARG_LIBS})
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
        # A dictionary beside the target (its prefixes, tags or keys) leads it into the format.
        set(dict ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${name}.dict)
        set(options -runs=20000 -max_len=4096 -seed=1)
        if(EXISTS ${dict})
            list(APPEND options -dict=${dict})
        endif()
        if(SUITE_BUILD_TESTS)
            add_test(NAME ${name} COMMAND ${name} ${options})
            set_tests_properties(${name} PROPERTIES TIMEOUT 300
                ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
        endif()
    endforeach()
endfunction()
