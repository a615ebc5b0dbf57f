// CallLog: recording and formatting of registration calls.
#include "platform/soap/CallLog.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <type_traits>

namespace soap {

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
    switch (kind_) {
    case Text: return QuoteText(text());
    case Word: return std::string(text());
    case Number: return std::to_string(number());
    }
    return {};
}

std::string RegistrationCall::ToString() const {
    std::string line;
    line.append(operation).append(1, '(').append(subject);
    for (const CallArgument& arg : args)
        line.append(", ").append(arg.ToString());
    return line.append(1, ')');
}

std::span<const CallArgument> CallLog::Add(std::string_view operation, std::string_view subject,
                                           std::initializer_list<CallArgument> args) {
    static_assert(std::is_trivially_destructible_v<CallArgument> && sizeof(CallArgument) == 16);
    if (argumentsUsed_ + args.size() > argumentBlock_) {
        argumentBlock_ = argumentBlock_ == 0 ? kFirstArgumentBlock : std::min(2 * argumentBlock_, kArgumentsPerBlock);
        argumentBlock_ = std::max(argumentBlock_, args.size());
        void* block = ::operator new(argumentBlock_ * sizeof(CallArgument));
        argumentBlocks_.emplace_back(static_cast<CallArgument*>(block));
        argumentsUsed_ = 0;
    }
    CallArgument* kept = argumentBlocks_.back().get() + argumentsUsed_;
    std::size_t n = 0;
    for (CallArgument arg : args) {
        if (arg.kind() == CallArgument::Text) arg = arg.WithText(texts_->Keep(arg.text()));
        new (kept + n++) CallArgument(arg);
    }
    argumentsUsed_ += n;
    calls_.push_back({operation, subject, std::span<const CallArgument>(kept, n)});
    return calls_.back().args;
}

std::size_t CallLog::Count(std::string_view operation) const {
    return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(),
                                                  [&](const RegistrationCall& c) { return c.operation == operation; }));
}

std::vector<std::string> CallLog::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(calls_.size());
    for (const RegistrationCall& call : calls_)
        lines.push_back(call.ToString());
    return lines;
}

void CallLog::Clear() {
    calls_.clear();
    argumentBlocks_.clear();
    argumentBlock_ = argumentsUsed_ = 0;
    if (texts_ == &ownTexts_) ownTexts_.Clear();
}

}  // namespace soap
