// SPDX-License-Identifier: MIT
#include "run/Failure.h"

#include <new>
#include <stdexcept>

std::string ExceptionText(const std::exception_ptr& Failure) {
    try {
        std::rethrow_exception(Failure);
    } catch (const std::bad_alloc&) {
        return kOutOfMemoryText;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown failure";
    }
}

std::string FailureBoxText(std::string Message) {
    // UTF-8: a character beyond ASCII ends in a byte above the full stop, as
    // its code is.
    if (!Message.empty() && static_cast<unsigned char>(Message.back()) > '.') Message += '.';
    return Message;
}
