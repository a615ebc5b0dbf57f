// CallLog: the registration calls made on a pair of registries, in order.
//
// The order of the calls is the registration's behaviour, so the registries
// record every call they receive (an ignored one too), with its arguments,
// and tests compare the lines with the expected sequence. A call is kept as
// a compact record (the operation, the subject and typed arguments, texts
// as views into the log's own store) and written as text only when asked:
//
//   RegisterXSClass(Retorno2, "urn:x", "Retorno2", "Retorno", false, ocDefault)
//
// Texts are written in double quotes with \ and " escaped by a backslash;
// numbers, flags and option names as they are; the subject (interface, class
// or type) by its identifier.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/soap/TextStore.h"

namespace soap {

// One argument of a call: a text (written quoted), a word (an option name,
// true or false, written as it is) or a number.
struct CallArgument {
    enum Kind : std::uint8_t { Text, Word, Number };
    Kind kind = Text;
    unsigned number = 0;
    std::string_view text;

    static CallArgument Quoted(std::string_view text) { return {Text, 0, text}; }
    static CallArgument Plain(std::string_view word) { return {Word, 0, word}; }
    static CallArgument Count(unsigned number) { return {Number, number, {}}; }
    // The argument as the call's text writes it.
    std::string ToString() const;
};

struct RegistrationCall {
    std::string_view operation;           // "RegisterXSClass"
    std::string_view subject;             // "Retorno2"
    std::span<const CallArgument> args;   // kept by the log

    // Argument i as written in the call's text ("\"Retorno\"", "ocDefault", "5").
    std::string Argument(std::size_t i) const { return args[i].ToString(); }
    std::string ToString() const;
};

class CallLog {
public:
    CallLog() = default;
    CallLog(const CallLog&) = delete;
    CallLog& operator=(const CallLog&) = delete;

    // Records a call; `operation` must outlive the log (a literal), the
    // subject and the arguments' texts are copied into the log's store.
    void Add(std::string_view operation, std::string_view subject, std::initializer_list<CallArgument> args);
    const std::vector<RegistrationCall>& Calls() const { return calls_; }
    std::size_t Size() const { return calls_.size(); }
    // How many calls of that operation were made.
    std::size_t Count(std::string_view operation) const;
    // Every call as one line of text.
    std::vector<std::string> Lines() const;
    // Room for that many more calls, so that a registration whose size is
    // known grows no storage on the way.
    void Reserve(std::size_t calls);
    void Clear();

private:
    static constexpr std::size_t kArgumentsPerBlock = 2048;
    // A block's arguments are written as calls come (CallArgument is
    // trivially destructible), so the part of a block no call reached is
    // never touched.
    struct FreeBlock {
        void operator()(CallArgument* block) const { ::operator delete(block); }
    };

    std::vector<RegistrationCall> calls_;
    std::vector<std::unique_ptr<CallArgument[], FreeBlock>> argumentBlocks_;
    std::size_t argumentsUsed_ = kArgumentsPerBlock;  // in argumentBlocks_.back()
    TextStore texts_;
};

// An argument written as a quoted text: "a\"b".
std::string QuoteText(std::string_view text);

}  // namespace soap
