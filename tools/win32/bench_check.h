// What the bare program of tools/bench.sh runs with, for its --check switch.
#pragma once

// Prints on standard output, one line each, the version and the path of the
// comctl32 the program loads, the module that holds the STATIC control's
// window procedure and the DPI awareness of the thread; 0 when all three
// could be read.
int printRuntimeCheck();
