include_guard(GLOBAL)
include(GoogleTest)

# Absolute paths baked into test programs: under Wine the Unix root is drive Z:.
if(WIN32)
    set(ZQ6_NATIVE_ROOT "Z:")
else()
    set(ZQ6_NATIVE_ROOT "")
endif()

# Registers a GoogleTest program's tests with ctest, each with a time limit and a display. A Windows
# program starts under Wine in about a second, so there each suite is one ctest test, listed when
# ctest starts, where the test run's display is there to use.
function(zq6_discover_tests target timeout)
    cmake_parse_arguments(ARG "" "LABELS" "" ${ARGN})
    if(NOT WIN32)
        set(labels)
        if(ARG_LABELS)
            set(labels LABELS ${ARG_LABELS})
        endif()
        gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT ${timeout} RESOURCE_GROUPS display:1 ${labels})
        return()
    endif()
    set(ZQ6_TARGET ${target})
    set(ZQ6_TIMEOUT ${timeout})
    set(ZQ6_LABELS "${ARG_LABELS}")
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
    configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/Zq6SuiteTests.cmake.in" "${script}.in" @ONLY)
    file(GENERATE OUTPUT "${script}" INPUT "${script}.in")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
