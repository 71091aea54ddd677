# Runs one part of a Qt Test program whose long tables are spread over several CTest
# entries, so that `ctest -j` runs the parts side by side (see suite_add_tests, SPREAD_TABLES).
# cmake -DPROGRAM=<test program> -DPART=<0..PARTS> -DPARTS=<n> -DTABLES=<function,...>
#       -P SpreadTest.cmake
# Part 0 runs every test function but the spread tables. Part k (1..n) runs the rows of the
# spread tables whose place among all their rows, in the program's own order, is k, k + n,
# k + 2n...: the rows are asked of the program (-datatags), so rows added to a table later
# are spread too, and each part takes its share of every table.

cmake_minimum_required(VERSION 3.21)

string(REPLACE "," ";" tables "${TABLES}")

function(ask_program option out)
    execute_process(COMMAND ${PROGRAM} ${option} OUTPUT_VARIABLE text RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${PROGRAM} ${option} failed: ${status}")
    endif()
    # Each line becomes one list item; a ';' or a bracket would split or join them.
    if(text MATCHES "[][;]")
        message(FATAL_ERROR "${PROGRAM} ${option}: a name holds ';' or a bracket; it cannot be spread")
    endif()
    string(REPLACE "\n" ";" lines "${text}")
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()

set(arguments)
if(PART EQUAL 0)
    ask_program(-functions lines)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "\\(\\)[ \t\r]*$" "" function "${line}")
        string(STRIP "${function}" function)
        # The test case's own set-up and clean-up run with every selection by themselves.
        if(function STREQUAL "" OR function IN_LIST tables OR
           function MATCHES "^(initTestCase|cleanupTestCase|init|cleanup)$")
            continue()
        endif()
        list(APPEND arguments "${function}")
    endforeach()
else()
    ask_program(-datatags lines)
    set(row 0)
    set(found)
    foreach(line IN LISTS lines)
        # "<test case> <function> <data tag>"
        if(NOT line MATCHES "^[^ ]+ ([^ ]+) (.+)$")
            continue()
        endif()
        set(function "${CMAKE_MATCH_1}")
        set(tag "${CMAKE_MATCH_2}")
        if(NOT function IN_LIST tables)
            continue()
        endif()
        list(APPEND found "${function}")
        math(EXPR place "${row} % ${PARTS} + 1")
        math(EXPR row "${row} + 1")
        if(place EQUAL PART)
            list(APPEND arguments "${function}:${tag}")
        endif()
    endforeach()
    # A misspelt or removed table would otherwise pass with nothing run.
    foreach(table IN LISTS tables)
        if(NOT table IN_LIST found)
            message(FATAL_ERROR "${PROGRAM} has no rows in the table ${table}")
        endif()
    endforeach()
endif()

if(NOT arguments)
    message(STATUS "part ${PART} of ${PROGRAM}: nothing to run")
    return()
endif()
execute_process(COMMAND ${PROGRAM} ${arguments} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "part ${PART} of ${PROGRAM} failed: ${status}")
endif()
