# Cross toolchain: Windows x86-64 with Clang 19, on the same mingw-w64
# headers and libraries as the GCC toolchain (Debian's posix flavour), linked
# with lld 19. The release's toolchain: its linker writes the image's load
# configuration, with Control Flow Guard's table (Clang 16 and later), which
# GNU ld cannot. Test binaries run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER_TARGET ${triple})
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_SYSROOT /usr/${triple})

# Clang does not find Debian's mingw-w64 GCC (its folder is named
# "12-posix"): its C++ library headers and its runtime libraries are named
# here, from the newest such folder.
file(GLOB gcc_dirs LIST_DIRECTORIES true /usr/lib/gcc/${triple}/*-posix)
list(SORT gcc_dirs COMPARE NATURAL ORDER DESCENDING)
list(GET gcc_dirs 0 gcc_dir)
set(cxx_headers ${gcc_dir}/include/c++)
# GCC 12's library calls std::get_temporary_buffer, which it marks deprecated,
# from inside its own templates; Clang 19 reports that at the user's
# instantiation (std::stable_sort) whatever the header's pragmas say. GCC's
# build still reports every deprecated call of the program's own code.
string(JOIN " " CMAKE_CXX_FLAGS_INIT
       -isystem ${cxx_headers} -isystem ${cxx_headers}/${triple} -isystem ${cxx_headers}/backward
       -Wno-deprecated-declarations)
# lld resolves libraries in any order; the posix runtime needs winpthread.
set(link_flags "-fuse-ld=lld-19 -L${gcc_dir} -lpthread")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${link_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${link_flags}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${link_flags}")

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
