# Checks what scripts/run builds: it builds the suite_programs target, and every command
# that target needs from a clean tree makes a program, its libraries or the package, never
# a test program or a benchmark.
# cmake -DBUILD_DIR=<tree> -DNINJA=<ninja> -DRUN_SCRIPT=<scripts/run> -P CheckBuildSet.cmake

file(READ ${RUN_SCRIPT} run_script)
if(NOT run_script MATCHES "--target suite_programs")
    message(FATAL_ERROR "scripts/run does not build the suite_programs target")
endif()

execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t commands suite_programs
                OUTPUT_VARIABLE commands RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "ninja could not list the commands of suite_programs")
endif()

string(REGEX MATCHALL "[^\n]*(tst_|bench_|TestSupport)[^\n]*" extra "${commands}")
if(extra)
    list(GET extra 0 first)
    message(FATAL_ERROR "suite_programs builds more than the programs, e.g.:\n${first}")
endif()

foreach(program Varnholt Wendmoor Pollardine Brenvolt Spindlewick Kestrelle Uninstall)
    if(NOT commands MATCHES "-o bin/${program}[ \n]")
        message(FATAL_ERROR "suite_programs does not link ${program}")
    endif()
endforeach()
if(NOT commands MATCHES "Staging the suite's package|package/Varnholt-Setup")
    message(FATAL_ERROR "suite_programs does not stage the package")
endif()
message(STATUS "suite_programs builds the programs and the package only")
