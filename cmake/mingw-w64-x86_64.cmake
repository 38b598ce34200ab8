# Cross-builds 64-bit Windows programs with Debian's mingw-w64 (POSIX threads flavour, which
# libstdc++'s std::thread and std::mutex need). Every .exe links libgcc, libstdc++, winpthread and
# zlib statically, so it runs with nothing beside it. Programs and tests run here under Wine.
#
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(lqx_mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${lqx_mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${lqx_mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${lqx_mingw_triple}-windres)

# Headers and libraries come from the mingw-w64 sysroot only; programs (the compilers, zip, Wine)
# from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${lqx_mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs are listed and run through Wine in a private prefix (see scripts/wine-run.sh).
get_filename_component(lqx_wine_run ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${lqx_wine_run} ${CMAKE_BINARY_DIR}/wineprefix)
# Listing the tests of each program when ctest starts rather than at build time: the build stays
# quick, and a slow first start of Wine cannot break it.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
