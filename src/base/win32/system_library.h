// DLLs the program does not import but loads on first need, from the system
// folder only: never from the executable's folder, the current directory or
// the PATH, where anyone may have left a file of the same name. Each stays
// loaded for the life of the process, as an import would.
#pragma once

#include <windows.h>

namespace tavmoor::base {

// The system folder's `name`, or null (and a trace) where it cannot be loaded.
HMODULE loadSystemLibrary(const wchar_t* name);

// The address of `name` in `library`, or null (and a trace); null for a null
// library.
FARPROC libraryAddress(HMODULE library, const char* name);

// The same as a function of the type the caller declares for it.
template <typename Function>
Function libraryFunction(HMODULE library, const char* name) {
    // Through the generic function pointer type, which converts to any other.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(libraryAddress(library, name)));
}

} // namespace tavmoor::base
