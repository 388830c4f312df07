// On the host build the blocks come from operator new: there, what matters
// is that they behave as blocks of pages do, not where the memory lies.
#include "toolkit/page_allocator.h"

#include <cstddef>
#include <new>

namespace tavmoor::toolkit {

void* allocatePages(std::size_t bytes) { return ::operator new(bytes); }

void releasePages(void* pages, std::size_t /*bytes*/) noexcept { ::operator delete(pages); }

} // namespace tavmoor::toolkit
