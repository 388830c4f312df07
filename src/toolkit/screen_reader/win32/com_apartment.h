// The toolkit thread's COM apartment, which the screen reader support lives
// in. It is entered the first time something needs it (an announcement, a
// screen reader's question to a label), not at start: a program that no one
// reads aloud never loads COM. It is left with the toolkit, after every
// window is gone. Another apartment the thread already has is kept.
#pragma once

namespace tavmoor::toolkit::win32 {

class ComApartment {
public:
    // Becomes the apartment of the calling thread, not yet entered.
    ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment();

    // Enters the calling thread's apartment on the first call; whether COM can
    // be used on this thread. False on a thread without a toolkit, and where
    // COM or the accessibility DLLs cannot be had.
    static bool enter();

private:
    bool tried_ = false;
    bool usable_ = false;
    bool ours_ = false; // entered here, so left here
};

} // namespace tavmoor::toolkit::win32
