# The executables hardened as Windows' own binaries are (the checks Microsoft's
# BinSkim makes of a 64-bit native executable), as far as each toolchain can:
#                                        GCC + GNU ld 2.40  Clang + lld  MSVC
#   ASLR above 4 GB, DEP                 yes                yes          yes
#   Terminal Server aware, subsystem 6.0 yes                yes          yes
#   stack protector, _FORTIFY_SOURCE     yes                yes          /GS
#   load configuration                   no (ld ignores it) yes          yes
#   (DependentLoadFlags, Control Flow Guard)
#   CET shadow-stack compatible          no                 yes          yes
# tests/release/hardened_test.sh checks the shipped executable.
# TAVMOOR_ENFORCE_CFG (the `windows` preset's tests; never the release):
# Control Flow Guard's check made by the program itself, where Wine makes none.

# MinGW (GCC or Clang): every target of the build, the tests' own included,
# so the tests run the code as it ships.
macro(tavmoor_harden_mingw)
  # A canary before the return address of every function with a local array
  # or an address taken (libssp seeds it at start-up), and the checked forms
  # of the string functions where the compiler knows the buffer's size.
  add_compile_options(-fstack-protector-strong)
  add_link_options(-fstack-protector-strong)
  add_compile_definitions($<$<CONFIG:Release>:_FORTIFY_SOURCE=2>)
  # Relocatable anywhere in the 64-bit address space, no data executed, and
  # marked for Terminal Server and Windows Vista's subsystem or later.
  add_link_options(-Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat -Wl,--tsaware
                   -Wl,--major-subsystem-version=6 -Wl,--minor-subsystem-version=0)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Control Flow Guard: every indirect call checked against the image's
    # table of call targets, and CET shadow stacks allowed. The load
    # configuration that carries the table comes with the program
    # (cmake/mingw_load_config.cpp): every executable and DLL links it.
    add_compile_options(-mguard=cf)
    add_link_options(-mguard=cf -Wl,--Xlink=-cetcompat -Wl,--undefined=_load_config_used)
    add_library(tavmoor_load_config STATIC ${PROJECT_SOURCE_DIR}/cmake/mingw_load_config.cpp)
    if(TAVMOOR_ENFORCE_CFG)
      # Test builds: the check Windows makes, made under Wine too, so a call
      # to a target missing from the table ends the process there as well
      # (cmake/mingw_guard_enforcement.cpp). The release never has it.
      target_sources(tavmoor_load_config PRIVATE ${PROJECT_SOURCE_DIR}/cmake/mingw_guard_enforcement.cpp)
      target_compile_definitions(tavmoor_load_config PRIVATE TAVMOOR_ENFORCE_CFG)
    endif()
    link_libraries(tavmoor_load_config)
  endif()
endmacro()

macro(tavmoor_harden_msvc)
  add_compile_options(/guard:cf)
  add_link_options(/guard:cf /CETCOMPAT /DYNAMICBASE /HIGHENTROPYVA /NXCOMPAT)
endmacro()
