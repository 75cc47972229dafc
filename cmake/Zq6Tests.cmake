include_guard(GLOBAL)
include(GoogleTest)

# Absolute paths baked into test programs: under Wine the Unix root is drive Z:.
if(WIN32)
    set(ZQ6_NATIVE_ROOT "Z:")
else()
    set(ZQ6_NATIVE_ROOT "")
endif()

# Registers a GoogleTest program's tests with ctest, each with a time limit and a display. The Windows
# programs are listed under Wine when ctest starts, where the test run's display is there to use.
function(zq6_discover_tests target timeout)
    if(WIN32)
        set(mode PRE_TEST)
    else()
        set(mode POST_BUILD)
    endif()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 240 DISCOVERY_MODE ${mode}
        PROPERTIES TIMEOUT ${timeout} RESOURCE_GROUPS display:1 ${ARGN})
endfunction()
