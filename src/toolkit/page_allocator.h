// Memory in pages of its own, for a large block that lives a short while:
// given back, its pages go back to the system at once, where a heap would
// keep them committed for the rest of the run. On Windows the pages come
// from VirtualAlloc (win32/virtual_pages.cpp); on the host build, where
// nothing is measured, from operator new (host_pages.cpp).
#pragma once

#include <cstddef>
#include <limits>
#include <new>

namespace tavmoor::toolkit {

// At least `bytes` of readable and writable memory (a request of 0 bytes
// gets a block too), aligned for any fundamental type. Throws std::bad_alloc
// when the system has none to give.
void* allocatePages(std::size_t bytes);

// Gives back a block from allocatePages with the size it was asked for.
void releasePages(void* pages, std::size_t bytes) noexcept;

// An allocator for standard containers over allocatePages: every allocation
// is a block of pages of its own. Stateless, so any two compare equal.
template <typename T>
class PageAllocator {
    static_assert(alignof(T) <= alignof(std::max_align_t), "pages are aligned for fundamental types only");

public:
    using value_type = T;

    PageAllocator() noexcept = default;
    template <typename U>
    PageAllocator(const PageAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(allocatePages(count * sizeof(T)));
    }

    void deallocate(T* block, std::size_t count) noexcept { releasePages(block, count * sizeof(T)); }
};

template <typename T, typename U>
bool operator==(const PageAllocator<T>&, const PageAllocator<U>&) noexcept {
    return true;
}

} // namespace tavmoor::toolkit
