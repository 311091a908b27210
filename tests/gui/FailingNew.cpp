// SPDX-License-Identifier: MIT
// Kept in a file of its own: where the replaced new and delete can be inlined
// beside the code that allocates, g++ 14 takes free() for a mismatched delete.
#include "FailingNew.h"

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
