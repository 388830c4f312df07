// Blocks of pages straight from the system: VirtualFree with MEM_RELEASE
// decommits them and frees their addresses at once, whatever their size.
#include "toolkit/page_allocator.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <new>

namespace tavmoor::toolkit {

void* allocatePages(std::size_t bytes) {
    // VirtualAlloc refuses a size of 0; one byte takes one page all the same.
    void* pages = VirtualAlloc(nullptr, std::max<std::size_t>(bytes, 1), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (pages == nullptr) {
        throw std::bad_alloc();
    }
    return pages;
}

void releasePages(void* pages, std::size_t /*bytes*/) noexcept {
    // untraced: releasing a block this process reserved fails only for a
    // wrong address, and nothing could be done about it here.
    VirtualFree(pages, 0, MEM_RELEASE);
}

} // namespace tavmoor::toolkit
