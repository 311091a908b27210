// SPDX-License-Identifier: MIT
#pragma once
// Memory that ends where a page that cannot be touched begins: a loop that
// reads one byte past what it was given faults at once, vector loads
// included, which the sanitizers do not see.

#include <cstddef>
#include <cstring>
#include <new>
#include <string_view>

class TGuardedBuffer {
public:
    /// Room for up to Capacity bytes before the guard page.
    explicit TGuardedBuffer(std::size_t Capacity);
    ~TGuardedBuffer();
    TGuardedBuffer(const TGuardedBuffer&) = delete;
    TGuardedBuffer& operator=(const TGuardedBuffer&) = delete;

    /// Copies Bytes so that their last byte is the last one before the guard
    /// page; returns where they begin.
    unsigned char* Place(std::string_view Bytes) {
        if (Bytes.size() > room_) throw std::bad_alloc();
        auto* at = static_cast<unsigned char*>(base_) + (room_ - Bytes.size());
        if (!Bytes.empty()) std::memcpy(at, Bytes.data(), Bytes.size());
        return at;
    }
    /// The same, seen as text.
    std::string_view PlaceText(std::string_view Bytes) {
        return {reinterpret_cast<const char*>(Place(Bytes)), Bytes.size()};
    }

private:
    void* base_ = nullptr;
    std::size_t room_ = 0;   // bytes before the guard page
    std::size_t total_ = 0;  // with the guard page
};
