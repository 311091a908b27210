// SPDX-License-Identifier: MIT
#include "run/Failure.h"

#include <new>
#include <stdexcept>

std::string FailureText(const std::exception_ptr& Failure) {
    try {
        std::rethrow_exception(Failure);
    } catch (const std::bad_alloc&) {
        return "Out of memory";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown failure";
    }
}
