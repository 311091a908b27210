// SPDX-License-Identifier: MIT
#pragma once
// The I/O error of reading a file: the code of the table and its message.

#include <stdexcept>
#include <string>

/// The I/O error of the file loading, with the code and the message of the table.
class EInOutError : public std::runtime_error {
public:
    /// The error for a platform error code: the table's code and message where
    /// the meaning matches, else the code itself with "I/O error %d".
    [[nodiscard]] static EInOutError FromOsError(int err);
    /// The code: the table's code where the platform's error has one, else the platform's.
    [[nodiscard]] int Code() const noexcept { return code_; }
    /// The platform's own error code, 0 when there is none.
    [[nodiscard]] int OsError() const noexcept { return osError_; }
    /// The message of a code of the table ("I/O error %d" for any other).
    [[nodiscard]] static std::string MessageFor(int code);

private:
    EInOutError(int code, int osError, const std::string& message)
        : std::runtime_error(message), code_(code), osError_(osError) {}
    int code_;
    int osError_;
};
