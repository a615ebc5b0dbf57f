// CallLog: recording and formatting of registration calls.
#include "platform/soap/CallLog.h"

#include "platform/soap/ReadOnlySegments.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <type_traits>

namespace soap {

// Escapes each double quote and backslash with a backslash and wraps the result in double quotes,
// so a"b becomes "a\"b". The reserve covers a text that has nothing to escape.
std::string QuoteText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

void CallArgument::TooLong() { throw std::length_error("A registration text longer than 4 GiB"); }

std::string CallArgument::ToString() const {
    // A Text argument is written quoted, a Word as its bytes and a Number in decimal, so Count(5)
    // writes 5.
    switch (kind_) {
    case Text: return QuoteText(text());
    case Word: return std::string(text());
    case Number: return std::to_string(number());
    }
    return {};
}

// Writes the operation, then the subject in parentheses with each argument after a comma; a call
// without arguments gives just operation(subject).
std::string RegistrationCall::ToString() const {
    std::string line;
    line.append(operation).append(1, '(').append(subject);
    for (const CallArgument& arg : args)
        line.append(", ").append(arg.ToString());
    return line.append(1, ')');
}

std::uint8_t CallLog::OperationIndex(std::string_view operation) {
    // The registries log a handful of operations, each from the same
    // literal: the literal's place finds its index at once, and a text alike
    // from elsewhere the same index.
    std::uint8_t& cached = byPlace_[(reinterpret_cast<std::uintptr_t>(operation.data()) >> 3) % kPlaces];
    // A slot holds index + 1, with 0 for empty. Places are (address >> 3) % 32, so two literals
    // 256 bytes apart share a slot. A hit needs the very same pointer and size, so such a clash
    // only costs a search.
    if (cached != 0 && operations_[cached - 1].data() == operation.data() &&
        operations_[cached - 1].size() == operation.size())
        return static_cast<std::uint8_t>(cached - 1);
    // On a miss the names are compared by content, so an equal text at another address gets the
    // same index; an unknown name is appended.
    std::size_t index = 0;
    while (index < operations_.size() && operations_[index] != operation) ++index;
    if (index == operations_.size()) {
        // An index must fit the header's single byte: 256 names (0 to 255) are allowed, and the
        // 257th throws.
        if (operations_.size() > UINT8_MAX) throw std::length_error("More than 256 registration operations in one log");
        operations_.push_back(operation);
    }
    // Only the place of the text kept is cached, which a hit compares.
    if (operations_[index].data() == operation.data()) cached = static_cast<std::uint8_t>(index + 1);
    return static_cast<std::uint8_t>(index);
}

std::span<const CallArgument> CallLog::Add(std::string_view operation, std::string_view subject,
                                           std::span<const CallArgument> args) {
    // Header and argument each fill exactly one 16-byte slot and need no destructor, since blocks
    // are freed as raw bytes.
    static_assert(std::is_trivially_destructible_v<CallArgument> && sizeof(CallArgument) == kSlotSize &&
                  alignof(CallArgument) <= kSlotSize);
    static_assert(std::is_trivially_destructible_v<Header> && sizeof(Header) == kSlotSize &&
                  alignof(Header) <= kSlotSize);
    // Both limits are checked before anything is recorded, so a call refused here leaves the log
    // as it was.
    if (args.size() > kMostArguments) throw std::length_error("A registration call with more than 255 arguments");
    if (subject.size() > UINT32_MAX) throw std::length_error("A registration subject longer than 4 GiB");
    const std::uint8_t op = OperationIndex(operation);
    const std::size_t slots = 1 + args.size();
    // A call that does not fit in the rest of the last block starts a new block, and that rest
    // stays unused.
    if (blocks_.empty() || blocks_.back().used + slots > blocks_.back().capacity) {
        // Capacities run 128, 256, 512, 1024, then 2048 from there on, but never below the call's
        // own size: a first call with 200 arguments gets 201 slots.
        std::size_t capacity = blocks_.empty() ? kFirstBlockSlots : std::min(2 * blocks_.back().capacity, kSlotsPerBlock);
        capacity = std::max(capacity, slots);
        // The block is owned before the list grows, so neither can leak.
        blocks_.push_back({std::unique_ptr<std::byte[], FreeBlock>(
                               static_cast<std::byte*>(::operator new(capacity * kSlotSize))),
                           capacity, 0});
    }
    Block& block = blocks_.back();
    std::byte* at = block.slots.get() + block.used * kSlotSize;
    const Header* header = new (at) Header{subject.data(), static_cast<std::uint32_t>(subject.size()), op,
                                           static_cast<std::uint8_t>(args.size())};
    CallArgument* kept = reinterpret_cast<CallArgument*>(at + kSlotSize);
    std::size_t n = 0;
    for (CallArgument arg : args) {
        // Only quoted texts are copied into the store; words and numbers are kept as given.
        if (arg.kind() == CallArgument::Text) arg = arg.WithText(texts_->Keep(arg.text()));
        new (kept + n++) CallArgument(arg);
    }
    // The returned span points into the block, whose bytes stay put when blocks_ grows, so it
    // stays valid until Clear or ForgetSubjectsIn.
    block.used += slots;
    last_ = header;
    ++size_;
    return {kept, n};
}

const CallLog::Header* CallLog::NextCall(std::size_t& block, const Header* header) const {
    // The next header lies 1 + argumentCount slots on: a call at slot 10 with 3 arguments puts the
    // next at slot 14, if used is above 14.
    const std::byte* next = reinterpret_cast<const std::byte*>(header) + (1 + header->argumentCount) * kSlotSize;
    if (next < blocks_[block].slots.get() + blocks_[block].used * kSlotSize)
        return reinterpret_cast<const Header*>(next);
    // Every block holds at least one call.
    return ++block < blocks_.size() ? FirstHeader(block) : nullptr;
}

RegistrationCall CallLog::CallAt(const Header* header) const {
    const auto* args = reinterpret_cast<const CallArgument*>(reinterpret_cast<const std::byte*>(header) + kSlotSize);
    return {operations_[header->operation], std::string_view(header->subject, header->subjectSize),
            std::span<const CallArgument>(args, header->argumentCount)};
}

std::size_t CallLog::Count(std::string_view operation) const {
    // Names are compared by content, so any text equal to the operation counts, not only the
    // literal it was logged with.
    const auto calls = Calls();
    return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(),
                                                  [&](const RegistrationCall& c) { return c.operation == operation; }));
}

std::vector<std::string> CallLog::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(size_);
    for (const RegistrationCall& call : Calls())
        lines.push_back(call.ToString());
    return lines;
}

// byPlace_ is zeroed along with operations_ because its entries are indexes into that list; a
// shared store is left for its owner.
void CallLog::Clear() {
    blocks_.clear();
    operations_.clear();
    byPlace_.fill(0);
    last_ = nullptr;
    size_ = 0;
    if (texts_ == &ownTexts_) ownTexts_.Clear();
}

void CallLog::ForgetSubjectsIn(std::span<const char> object, TextStore& into) {
    // Each kept call is added again to a fresh log writing into `into`. Its quoted texts are
    // copied while the old store still holds them, and the operations get new indexes in order of
    // first use.
    CallLog kept(&into);
    for (const RegistrationCall& call : Calls())
        if (!Holds(object, call.subject.data())) kept.Add(call.operation, call.subject, call.args);
    // The calls are the ones kept; the operations' indexes and places go with them.
    blocks_ = std::move(kept.blocks_);
    operations_ = std::move(kept.operations_);
    byPlace_ = kept.byPlace_;
    last_ = kept.last_;
    size_ = kept.size_;
    kept.last_ = nullptr;
    kept.size_ = 0;
    // The store is replaced last, after every kept call has been copied into `into`.
    if (texts_ == &ownTexts_) ownTexts_ = std::move(into);
}

}  // namespace soap
