// SPDX-License-Identifier: MIT
#include <sys/mman.h>
#include <unistd.h>

#include <new>

#include "util/GuardedBuffer.h"

// Maps whole pages for the data plus one more, then bars access to that last page, so a read past
// the data faults. The destructor unmaps both together.
TGuardedBuffer::TGuardedBuffer(std::size_t Capacity) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    room_ = (Capacity + page - 1) / page * page;
    if (room_ == 0) room_ = page;
    total_ = room_ + page;
    base_ = mmap(nullptr, total_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base_ == MAP_FAILED) throw std::bad_alloc();
    // A destructor does not run when its constructor throws, so the mapping is released here.
    if (mprotect(static_cast<char*>(base_) + room_, page, PROT_NONE) != 0) {
        munmap(base_, total_);
        throw std::bad_alloc();
    }
}

TGuardedBuffer::~TGuardedBuffer() {
    munmap(base_, total_);
}
