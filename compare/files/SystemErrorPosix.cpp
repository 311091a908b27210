// SPDX-License-Identifier: MIT
// The error codes of POSIX systems: errno values.

#include <cerrno>
#include <cstring>
#include <string>

#include "compare/files/InOutError.h"
#include "compare/files/SystemError.h"

int LastSystemError() noexcept {
    return errno != 0 ? errno : EIO;
}

std::string OsErrorText(int Error) {
    if (Error == kNotARegularFile) return "Not a regular file";
    return std::strerror(Error);
}

EInOutError EInOutError::FromOsError(int err) {
    int code = 0;
    switch (err) {
        case ENOENT:
            code = 2;
            break;
        case EMFILE:
        case ENFILE:
            code = 4;
            break;
        case EACCES:
        case EPERM:
            code = 5;
            break;
        case ENOSPC:
            code = 101;
            break;
        default:
            // errno values overlap the table's codes (EIO is 5): never reuse its messages.
            return {err, err, "I/O error " + std::to_string(err)};
    }
    return {code, err, MessageFor(code)};
}
