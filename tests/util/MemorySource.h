// SPDX-License-Identifier: MIT
#pragma once
// A byte source over memory for loader tests.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <utility>

#include "compare/words/WordReader.h"

/// A byte source over memory that hands out at most Chunk bytes a read and
/// fails every read that reaches FailAt.
class TMemorySource final : public TByteSource {
public:
    TMemorySource(std::string data, std::size_t chunk, std::size_t failAt = SIZE_MAX,
                  int readErr = EIO, int closeErr = 0)
        : data_(std::move(data)),
          chunk_(chunk),
          failAt_(failAt),
          readErr_(readErr),
          closeErr_(closeErr) {}
    std::ptrdiff_t Read(char* buf, std::size_t n) override {
        ++reads_;
        if (pos_ >= failAt_) return -readErr_;
        n = std::min({n, chunk_, data_.size() - pos_, failAt_ - pos_});
        data_.copy(buf, n, pos_);
        pos_ += n;
        return static_cast<std::ptrdiff_t>(n);
    }
    int Close() override {
        ++closes_;
        return closeErr_;
    }
    int closes_ = 0;
    int reads_ = 0;

private:
    std::string data_;
    std::size_t chunk_, failAt_, pos_ = 0;
    int readErr_, closeErr_;
};
