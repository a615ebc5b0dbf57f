// CallLog: recording and formatting of registration calls.
#include "platform/soap/CallLog.h"

#include <algorithm>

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

std::string CallArgument::ToString() const {
    switch (kind) {
    case Text: return QuoteText(text);
    case Word: return std::string(text);
    case Number: return std::to_string(number);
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

void CallLog::Add(std::string_view operation, std::string_view subject, std::initializer_list<CallArgument> args) {
    if (argumentsUsed_ + args.size() > kArgumentsPerBlock) {
        argumentBlocks_.push_back(std::make_unique<CallArgument[]>(kArgumentsPerBlock));
        argumentsUsed_ = 0;
    }
    CallArgument* kept = argumentBlocks_.back().get() + argumentsUsed_;
    std::size_t n = 0;
    for (CallArgument arg : args) {
        if (arg.kind != CallArgument::Number) arg.text = texts_.Keep(arg.text);
        kept[n++] = arg;
    }
    argumentsUsed_ += n;
    calls_.push_back({operation, texts_.Keep(subject), std::span<const CallArgument>(kept, n)});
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

void CallLog::Reserve(std::size_t calls) { calls_.reserve(calls_.size() + calls); }

void CallLog::Clear() {
    calls_.clear();
    argumentBlocks_.clear();
    argumentsUsed_ = kArgumentsPerBlock;
    texts_.Clear();
}

}  // namespace soap
