// MinGW only (linked into Tavmoor.exe by src/shell/CMakeLists.txt). libstdc++'s default terminate handler prints the type of an
// uncaught exception, and for that links in its whole symbol demangler
// (about 45 KB of a 420 KB executable). A GUI program has nowhere to print
// it: ending at once is all that handler would do for the user.
#include <cstdlib>

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
} // namespace __gnu_cxx
