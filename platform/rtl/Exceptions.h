// Exception classes of the run-time basics.
//
// Every failure of the system is an exception. `EAbort` is the silent one: it
// unwinds an action without any message reaching the user (the unhandled-
// exception hook ignores it). The others carry a message meant for a person.
#pragma once

#include <stdexcept>
#include <string>

namespace rtl {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// The silent abort: validation code shows its own message, then throws this.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

// Raised by Abort(): unwinds the current action silently.
[[noreturn]] void Abort();

// A text that cannot be read as the number or date asked for.
class EConvertError : public Exception {
    using Exception::Exception;
};

// A variant read as a type it cannot become (a Null read as an integer).
class EVariantTypeCastError : public Exception {
    using Exception::Exception;
};

// Base of every error of the database layer.
class EDatabaseError : public Exception {
    using Exception::Exception;
};

}  // namespace rtl
