// The print server's address, its timeout and bounded connections to it.
#include "platform/reports/PrintServer.h"

#include <cups/cups.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/hostschema/Settings.h"
#include "platform/rtl/Utf8.h"

namespace reports {

std::string PrintServerAddress() {
    std::string server = cupsServer();
    if (!server.empty() && server[0] == '/') return server;
    return server + ":" + std::to_string(ippPort());
}

int PrintServerTimeout() {
    const std::string text = hostschema::ReadSetting(kPrintServerTimeoutSetting);
    if (text.empty()) return kDefaultPrintServerTimeout;
    int seconds = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size() || seconds < 1 || seconds > kMaxPrintServerTimeout)
        throw rtl::Exception(std::string(kPrintServerTimeoutSetting) + " must be a whole number of seconds from 1 to " +
                       std::to_string(kMaxPrintServerTimeout) + ", not \"" + text + "\"");
    return seconds;
}

bool PrintServerReachable() {
    try {
        TPrintServer server;
        return true;
    } catch (const EPrinter&) {
        return false;
    }
}

std::string JobTitle(std::string_view title) {
    if (title.size() <= kMaxJobTitleBytes) return std::string(title);
    // Back to the first byte of the character the cut would split.
    return std::string(title.substr(0, rtl::utf8::CharStart(title, kMaxJobTitleBytes)));
}

TPrintServer::TPrintServer() : address_(PrintServerAddress()), timeout_(PrintServerTimeout()) {
    errno = 0;
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, timeout_ * 1000, nullptr);
    if (!http_) {
        const int error = errno;
        throw EPrinter("The print server at " + address_ + " cannot be reached" +
                       (error != 0 ? std::string(": ") + std::strerror(error) : std::string()));
    }
    httpSetTimeout(http_, timeout_, OnTimeout, this);
}

TPrintServer::~TPrintServer() { httpClose(http_); }

int TPrintServer::OnTimeout(http_t* http, void* self) {
    static_cast<TPrintServer*>(self)->timedOut_ = true;
    // libcups tries a failed request again on a new connection (and
    // cupsGetDests2 goes on to its next request): once the server has been
    // silent for the whole timeout, those give up at once.
    httpSetTimeout(http, 0.01, OnTimeout, self);
    return 0;  // give up the wait
}

EPrinter TPrintServer::Failure(const std::string& what) const {
    if (timedOut_)
        return EPrinter("The print server at " + address_ + " does not answer (waited " + std::to_string(timeout_) +
                        " s)");
    return EPrinter(what + ": " + cupsLastErrorString());
}

}  // namespace reports
