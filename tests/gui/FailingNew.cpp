// SPDX-License-Identifier: MIT
// Kept in a file of its own: where the replaced new and delete can be inlined
// beside the code that allocates, g++ 14 takes free() for a mismatched delete.
#include "FailingNew.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::size_t gFailFrom = SIZE_MAX;

}  // namespace

void failing_new::FailFrom(std::size_t bytes) noexcept {
    gFailFrom = bytes;
}

void* operator new(std::size_t n) {
    if (n >= gFailFrom) throw std::bad_alloc();
    if (void* p = std::malloc(n != 0 ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// The aligned forms too: the readers take their blocks on a page (TReadBuffer).
void* operator new(std::size_t n, std::align_val_t a) {
    if (n >= gFailFrom) throw std::bad_alloc();
    const auto align = static_cast<std::size_t>(a);
    // aligned_alloc wants a whole number of alignments.
    const std::size_t size = (std::max<std::size_t>(n, 1) + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return operator new(n, a);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
