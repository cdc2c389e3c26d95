#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace sv {

// Returns memory for `bytes` of price rows; large blocks are aligned to, and asked to be
// backed by, the system's large pages where it has them. Release with releaseRowMemory.
void* allocateRowMemory(std::size_t bytes);
void releaseRowMemory(void* memory, std::size_t bytes) noexcept;

// The allocator of the store's rows. A market's rows are one block of several megabytes,
// loaded once and then scanned whole by every list: on ordinary 4 KiB pages the first touch
// of each page, not the reading or the scanning, is most of a fresh process's time.
// Rows made without a value (resize) are left uninitialised, since the loader fills them
// straight from the file; appendShare clears a new row itself.
template <typename T> struct RowAllocator {
    using value_type = T;

    RowAllocator() = default;
    template <typename U> RowAllocator(const RowAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(allocateRowMemory(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { releaseRowMemory(p, n * sizeof(T)); }

    template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <typename U> bool operator==(const RowAllocator<U>&) const noexcept { return true; }
};

} // namespace sv
