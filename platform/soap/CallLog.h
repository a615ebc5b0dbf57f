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

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
    struct Header;

public:
    // The calls in order, each read as a RegistrationCall.
    class CallRange {
    public:
        class iterator {
        public:
            using iterator_category = std::input_iterator_tag;
            using value_type = RegistrationCall;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = RegistrationCall;

            iterator() = default;
            RegistrationCall operator*() const { return log_->CallAt(header_); }
            iterator& operator++() {
                header_ = log_->NextCall(block_, header_);
                return *this;
            }
            iterator operator++(int) {
                iterator was = *this;
                ++*this;
                return was;
            }
            bool operator==(const iterator& other) const { return header_ == other.header_; }

        private:
            friend class CallRange;
            iterator(const CallLog* log, std::size_t block, const Header* header)
                : log_(log), block_(block), header_(header) {}
            const CallLog* log_ = nullptr;
            std::size_t block_ = 0;
            const Header* header_ = nullptr;  // nullptr past the last call
        };
        using const_iterator = iterator;

        iterator begin() const { return {log_, 0, log_->size_ == 0 ? nullptr : log_->FirstHeader(0)}; }
        iterator end() const { return {log_, 0, nullptr}; }
        std::size_t size() const { return log_->size_; }
        bool empty() const { return log_->size_ == 0; }
        RegistrationCall front() const { return *begin(); }
        RegistrationCall back() const { return log_->CallAt(log_->last_); }

    private:
        friend class CallLog;
        explicit CallRange(const CallLog* log) : log_(log) {}
        const CallLog* log_;
    };

    // The texts go into `texts` when one is given (the registries' shared
    // store, which its owner clears), else into the log's own store.
    explicit CallLog(TextStore* texts = nullptr) : texts_(texts ? texts : &ownTexts_) {}
    CallLog(const CallLog&) = delete;
    CallLog& operator=(const CallLog&) = delete;

    // Records a call. `operation` and the words must outlive the log
    // (literals), and so must the subject: the name of the interface or type
    // description that the registries keep pointing at. The other arguments'
    // texts are kept in the log's store. A call has at most 255 arguments
    // (std::length_error).
    // Returns the arguments as kept, their texts in the log's store.
    std::span<const CallArgument> Add(std::string_view operation, std::string_view subject,
                                      std::initializer_list<CallArgument> args) {
        return Add(operation, subject, std::span<const CallArgument>(args.begin(), args.size()));
    }
    std::span<const CallArgument> Add(std::string_view operation, std::string_view subject,
                                      std::span<const CallArgument> args);
    // Whether the log keeps its texts in `store` (a registry sharing it takes
    // the texts the log kept rather than keeping them again).
    bool KeepsTextsIn(const TextStore* store) const { return texts_ == store; }
    CallRange Calls() const { return CallRange(this); }
    std::size_t Size() const { return size_; }
    // How many calls of that operation were made.
    std::size_t Count(std::string_view operation) const;
    // Every call as one line of text.
    std::vector<std::string> Lines() const;
    // Forgets every call (a shared store keeps its texts until its owner
    // clears it).
    void Clear();
    // Forgets the calls whose subject lies in `object` (a loaded library's
    // place, LoadedObjectOf) and keeps the texts of the others again in
    // `into`, in order, which then takes the place of the store the log
    // keeps its texts in: the log's own store is replaced by it, a shared
    // one is its owner's to replace (Registries::ForgetSubjectsIn).
    void ForgetSubjectsIn(std::span<const char> object, TextStore& into);

private:
    // A call is kept as one 16-byte slot of header followed by a slot per
    // argument, in blocks that start small and double up to kSlotsPerBlock.
    // A call never straddles two blocks; the part of a block no call
    // reached is never touched. A registration logs thousands of calls, so
    // the header holds the operation as an index into the log's few
    // operation names.
    struct Header {
        const char* subject;
        std::uint32_t subjectSize;
        std::uint8_t operation;  // in operations_
        std::uint8_t argumentCount;
    };
    static constexpr std::size_t kSlotSize = 16, kFirstBlockSlots = 128, kSlotsPerBlock = 2048;
    static constexpr std::size_t kMostArguments = 255;
    struct FreeBlock {
        void operator()(std::byte* block) const { ::operator delete(block); }
    };
    struct Block {
        std::unique_ptr<std::byte[], FreeBlock> slots;
        std::size_t capacity = 0, used = 0;  // in slots
    };

    const Header* FirstHeader(std::size_t block) const {
        return reinterpret_cast<const Header*>(blocks_[block].slots.get());
    }
    // The call after `header` of `block` (moving `block` on at the end of
    // one); nullptr after the last.
    const Header* NextCall(std::size_t& block, const Header* header) const;
    RegistrationCall CallAt(const Header* header) const;
    std::uint8_t OperationIndex(std::string_view operation);

    std::vector<Block> blocks_;
    std::vector<std::string_view> operations_;
    static constexpr std::size_t kPlaces = 32;
    std::array<std::uint8_t, kPlaces> byPlace_{};  // by an operation literal's place: its index + 1, else 0
    const Header* last_ = nullptr;
    std::size_t size_ = 0;
    TextStore ownTexts_;
    TextStore* texts_;
};

// An argument written as a quoted text: "a\"b".
std::string QuoteText(std::string_view text);

}  // namespace soap
