# zq6_codecs: the codec and image libraries that Debian's JUCE leaves to the system. On Linux they
# are Debian's; the Windows build links the static ones that scripts/windows-libs.sh cross-builds,
# in an order the static linker resolves in one pass (JUCE links png, jpeg and zlib only on Linux).
add_library(zq6_codecs INTERFACE)
if(WIN32)
    if(NOT EXISTS "${ZQ6_WINDOWS_PREFIX}/lib/libFLAC.a")
        message(FATAL_ERROR "ZQ6_WINDOWS_PREFIX='${ZQ6_WINDOWS_PREFIX}' holds no cross-built libraries: "
                            "run scripts/build-windows.sh")
    endif()
    set(lib "${ZQ6_WINDOWS_PREFIX}/lib")
    target_include_directories(zq6_codecs INTERFACE "${ZQ6_WINDOWS_PREFIX}/include")
    target_link_libraries(zq6_codecs INTERFACE
        "${lib}/libFLAC.a" "${lib}/libvorbisenc.a" "${lib}/libvorbisfile.a" "${lib}/libvorbis.a" "${lib}/libogg.a"
        "${lib}/libpng16.a" "${lib}/libjpeg.a" "${lib}/libz.a")
    # Debian's juce_core names a bare -lz.
    target_link_directories(zq6_codecs INTERFACE "${lib}")
    # The static FLAC library exports nothing.
    target_compile_definitions(zq6_codecs INTERFACE FLAC__NO_DLL)
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(ZQ6_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisenc vorbisfile ogg)
    target_link_libraries(zq6_codecs INTERFACE PkgConfig::ZQ6_CODECS)
endif()
