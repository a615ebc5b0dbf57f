// CallLog: the registration calls made on a pair of registries, in order.
//
// The order of the calls is the registration's behaviour, so the registries
// record every call they receive (an ignored one too), with its arguments,
// and tests compare the lines with the expected sequence. A call is kept as
// a compact record (the operation, the subject and typed arguments, texts
// as views into the log's store, its own or the one it shares with its
// registries) and written as text only when asked:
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

#include "platform/soap/ChunkedList.h"
#include "platform/soap/TextStore.h"

namespace soap {

// One argument of a call: a text (written quoted), a word (an option name,
// true or false, written as it is) or a number. Sixteen bytes: a
// registration logs thousands of them.
class CallArgument {
public:
    enum Kind : std::uint8_t { Text, Word, Number };

    // A text longer than 4 GiB is refused (std::length_error). A word is one
    // of the registries' own names of options (a literal), which the log
    // keeps as it is.
    static CallArgument Quoted(std::string_view text) { return {Text, text}; }
    static CallArgument Plain(std::string_view word) { return {Word, word}; }
    static CallArgument Count(unsigned number) {
        CallArgument arg{Number, {}};
        arg.size_ = number;
        return arg;
    }

    Kind kind() const { return kind_; }
    unsigned number() const { return kind_ == Number ? size_ : 0; }
    std::string_view text() const { return kind_ == Number ? std::string_view() : std::string_view(data_, size_); }
    // The same argument with its text at `kept` (of the same bytes).
    CallArgument WithText(std::string_view kept) const { return {kind_, kept}; }
    // The argument as the call's text writes it.
    std::string ToString() const;

private:
    CallArgument(Kind kind, std::string_view text) : data_(text.data()), kind_(kind) {
        if (text.size() > UINT32_MAX) TooLong();
        size_ = static_cast<std::uint32_t>(text.size());
    }
    [[noreturn]] static void TooLong();
    const char* data_ = nullptr;
    std::uint32_t size_ = 0;  // a number's value
    Kind kind_ = Text;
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
    // The texts go into `texts` when one is given (the registries' shared
    // store, which its owner clears), else into the log's own store.
    explicit CallLog(TextStore* texts = nullptr) : texts_(texts ? texts : &ownTexts_) {}
    CallLog(const CallLog&) = delete;
    CallLog& operator=(const CallLog&) = delete;

    // Records a call. `operation` and the words must outlive the log
    // (literals), and so must the subject: the name of the interface or type
    // description that the registries keep pointing at. The other arguments'
    // texts are copied into the log's store.
    // Returns the arguments as kept, their texts in the log's store.
    std::span<const CallArgument> Add(std::string_view operation, std::string_view subject,
                                      std::initializer_list<CallArgument> args);
    // Whether the log keeps its texts in `store` (a registry sharing it takes
    // the texts the log kept rather than keeping them again).
    bool KeepsTextsIn(const TextStore* store) const { return texts_ == store; }
    const ChunkedList<RegistrationCall>& Calls() const { return calls_; }
    std::size_t Size() const { return calls_.size(); }
    // How many calls of that operation were made.
    std::size_t Count(std::string_view operation) const;
    // Every call as one line of text.
    std::vector<std::string> Lines() const;
    // Forgets every call (a shared store keeps its texts until its owner
    // clears it).
    void Clear();

private:
    // Blocks start small and double up to kArgumentsPerBlock.
    static constexpr std::size_t kFirstArgumentBlock = 128, kArgumentsPerBlock = 2048;
    // A block's arguments are written as calls come (CallArgument is
    // trivially destructible), so the part of a block no call reached is
    // never touched.
    struct FreeBlock {
        void operator()(CallArgument* block) const { ::operator delete(block); }
    };

    ChunkedList<RegistrationCall> calls_;
    std::vector<std::unique_ptr<CallArgument[], FreeBlock>> argumentBlocks_;
    std::size_t argumentBlock_ = 0;  // arguments of argumentBlocks_.back()
    std::size_t argumentsUsed_ = 0;  // in argumentBlocks_.back()
    TextStore ownTexts_;
    TextStore* texts_;
};

// An argument written as a quoted text: "a\"b".
std::string QuoteText(std::string_view text);

}  // namespace soap
