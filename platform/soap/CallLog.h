// CallLog: the registration calls made on a pair of registries, in order.
//
// The order of the calls is the registration's behaviour, so the registries
// record every call they receive (an ignored one too), with its arguments as
// text, and tests compare the lines with the expected sequence.
//
//   RegisterXSClass(Retorno2, "urn:x", "Retorno2", "Retorno", false, ocDefault)
//
// Texts are written in double quotes with \ and " escaped by a backslash;
// numbers, flags and option names as they are; the subject (interface, class
// or type) by its identifier.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace soap {

struct RegistrationCall {
    std::string operation;          // "RegisterXSClass"
    std::string subject;            // "Retorno2"
    std::vector<std::string> args;  // already written as text

    std::string ToString() const;
};

class CallLog {
public:
    void Add(RegistrationCall call) { calls_.push_back(std::move(call)); }
    const std::vector<RegistrationCall>& Calls() const { return calls_; }
    std::size_t Size() const { return calls_.size(); }
    // How many calls of that operation were made.
    std::size_t Count(std::string_view operation) const;
    // Every call as one line of text.
    std::vector<std::string> Lines() const;
    void Clear() { calls_.clear(); }

private:
    std::vector<RegistrationCall> calls_;
};

// An argument written as a quoted text: "a\"b".
std::string QuoteText(std::string_view text);

}  // namespace soap
