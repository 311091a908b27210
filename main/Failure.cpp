// SPDX-License-Identifier: MIT
#include "main/Failure.h"

#include <new>
#include <stdexcept>

// Rethrows the failure to learn its type and gives a text for it. bad_alloc must be caught before
// std::exception, its base, and Failure must not be null.
QString FailureText(const std::exception_ptr& Failure) {
    try {
        std::rethrow_exception(Failure);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Out of memory");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown failure");
    }
}
