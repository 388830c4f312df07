// What a 64-bit Windows executable's own headers say of its hardening: the
// checks Microsoft's BinSkim makes of a native image whose PDB it does not
// have, read from the file alone (no Windows, no PDB, no other tool).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavmoor::tools {

// One check: its name (with BinSkim's rule number where it has one), whether
// the image passes it, and what the image holds.
struct HardeningCheck {
    std::string rule;
    bool passed = false;
    std::string found;
};

// The checks, in this order:
//   BA2001 image base above 4 GB
//   BA2009 ASLR: DYNAMIC_BASE, with relocations
//   BA2015 high-entropy ASLR: HIGH_ENTROPY_VA and LARGE_ADDRESS_AWARE
//   BA2016 DEP: NX_COMPAT
//   Terminal Server aware
//   subsystem version 6.0 or later
//   BA2021 no section both writable and executable
//   BA2019 no section both writable and shared
//   DependentLoadFlags: LOAD_LIBRARY_SEARCH_SYSTEM32 in the load configuration
//   BA2008 Control Flow Guard: GUARD_CF, and the load configuration's check
//          pointer and flags with an instrumented image and its table of
//          call targets
//   BA2025 CET shadow stack: the extended DLL characteristics debug entry
//          marks the image CET_COMPAT
//   BA2012 stack protector: the load configuration's security cookie lies
//          in writable data, holds the default the loader replaces, and code
//          reads it (functions check their canary against it)
// Anything that is not a whole PE32+ image (cut short, another format, a
// 32-bit image) gives one failed check, "PE32+ image", saying why.
std::vector<HardeningCheck> checkHardening(std::span<const std::uint8_t> image);

} // namespace tavmoor::tools
