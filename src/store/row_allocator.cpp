#include "row_allocator.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace sv {

namespace {

// The large-page size of x86-64 and most ARM64 systems; a block from this size up is
// aligned and rounded to whole large pages so that none of it falls back to small ones.
constexpr std::size_t LargePage = std::size_t{2} << 20;

bool isLarge(std::size_t bytes) {
    return bytes >= LargePage;
}

std::size_t wholeLargePages(std::size_t bytes) {
    return (bytes + LargePage - 1) & ~(LargePage - 1);
}

// Asks for large pages; a hint the system may ignore (transparent huge pages set to
// "never", other systems), when the block simply stays on small pages.
void adviseLargePages([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    ::madvise(memory, bytes, MADV_HUGEPAGE);
#endif
}

} // namespace

void* allocateRowMemory(std::size_t bytes) {
    if (!isLarge(bytes)) return ::operator new(bytes);
    const std::size_t rounded = wholeLargePages(bytes);
    void* memory = ::operator new (rounded, std::align_val_t{LargePage});
    adviseLargePages(memory, rounded);
    return memory;
}

void releaseRowMemory(void* memory, std::size_t bytes) noexcept {
    if (!isLarge(bytes))
        ::operator delete(memory, bytes);
    else
        ::operator delete (memory, wholeLargePages(bytes), std::align_val_t{LargePage});
}

} // namespace sv
