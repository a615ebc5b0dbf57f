// CallLog: formatting of registration calls.
#include "platform/soap/CallLog.h"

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

std::string RegistrationCall::ToString() const {
    std::string line = operation + "(" + subject;
    for (const std::string& arg : args)
        line += ", " + arg;
    return line + ")";
}

std::size_t CallLog::Count(std::string_view operation) const {
    std::size_t count = 0;
    for (const RegistrationCall& call : calls_)
        if (call.operation == operation)
            ++count;
    return count;
}

std::vector<std::string> CallLog::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(calls_.size());
    for (const RegistrationCall& call : calls_)
        lines.push_back(call.ToString());
    return lines;
}

}  // namespace soap
