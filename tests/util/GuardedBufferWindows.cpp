// SPDX-License-Identifier: MIT
#include <windows.h>

#include <new>

#include "util/GuardedBuffer.h"

// Commits the data pages and one more as a single region, then bars access to that last page, so a
// read past the data faults. The destructor releases the region whole.
TGuardedBuffer::TGuardedBuffer(std::size_t Capacity) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const std::size_t page = info.dwPageSize;
    room_ = (Capacity + page - 1) / page * page;
    if (room_ == 0) room_ = page;
    total_ = room_ + page;
    base_ = VirtualAlloc(nullptr, total_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (base_ == nullptr) throw std::bad_alloc();
    DWORD old = 0;
    if (!VirtualProtect(static_cast<char*>(base_) + room_, page, PAGE_NOACCESS, &old)) {
        // MEM_RELEASE needs a size of zero and frees the entire reservation.
        VirtualFree(base_, 0, MEM_RELEASE);
        throw std::bad_alloc();
    }
}

TGuardedBuffer::~TGuardedBuffer() {
    VirtualFree(base_, 0, MEM_RELEASE);
}
