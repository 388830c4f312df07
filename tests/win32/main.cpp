// The toolkit tests run on the GUI thread of this process, with real windows.
// A test that ends the process leaves what it had printed, and says how it
// ended: the output is not buffered, and an exception that nothing handles
// (GoogleTest catches none in a MinGW build) is named with the test that
// raised it, and ends the process at once with the exception's code. Left
// to Wine, it would start its debugger, which waits until CTest's timeout.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

namespace {

LONG WINAPI sayHowTheProcessEnds(EXCEPTION_POINTERS* exception) {
    const testing::TestInfo* running = testing::UnitTest::GetInstance()->current_test_info();
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    std::fprintf(stderr, "unhandled exception 0x%08lx at %p in %s.%s\n",
                 static_cast<unsigned long>(record.ExceptionCode), record.ExceptionAddress,
                 running ? running->test_suite_name() : "(no test)", running ? running->name() : "(none running)");
    std::fflush(stderr);
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    SetUnhandledExceptionFilter(sayHowTheProcessEnds);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
