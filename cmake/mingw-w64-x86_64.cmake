# Cross-builds ZQ-6 for Windows x86-64 with Debian's MinGW-w64 (posix threads, which the framework's
# std::thread use needs). Programs built here run at build and test time through Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(toolchain_host x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${toolchain_host}-gcc-posix)
set(CMAKE_CXX_COMPILER ${toolchain_host}-g++-posix)
set(CMAKE_RC_COMPILER ${toolchain_host}-windres)

# The static libraries that scripts/windows-libs.sh cross-builds.
set(ZQ6_WINDOWS_PREFIX "$ENV{ZQ6_WINDOWS_PREFIX}" CACHE PATH "Prefix of the cross-built Windows libraries")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZQ6_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${toolchain_host} ${ZQ6_WINDOWS_PREFIX})
set(CMAKE_PREFIX_PATH ${ZQ6_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The framework's package config is Debian's, with its Linux juceaide, which serves this build too.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(JUCE_DIR /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 CACHE PATH "")

# Nothing but Windows' own DLLs at run time: the C++ runtime and winpthread go in statically.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh")
