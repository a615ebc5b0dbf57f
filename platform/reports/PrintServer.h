// PrintServer: where the print server is, how long we wait for it, and a
// connection to it whose every wait is bounded.
//
// Printing talks to the CUPS server the system names (CUPS_SERVER, the
// client configuration, else the local scheduler). A server that stops
// answering would otherwise hold the caller, the host's window thread, for
// minutes inside libcups or `lp`; every path that prints (reports, slips,
// the printer list, the dot-matrix queue) waits at most the timeout of the
// setting KELVO_PRINT_SERVER_TIMEOUT (seconds, 1 to 3600, 30 when unset)
// and then says the server does not answer.
//
//   reports::TPrintServer server;            // EPrinter: cannot be reached
//   cupsGetDests2(server.Http(), &dests);    // a silent server: TimedOut()
#pragma once

#include <string>
#include <string_view>

#include "platform/reports/Printers.h"

typedef struct _http_s http_t;

namespace reports {

inline constexpr std::string_view kPrintServerTimeoutSetting = "KELVO_PRINT_SERVER_TIMEOUT";
inline constexpr int kDefaultPrintServerTimeout = 30;
inline constexpr int kMaxPrintServerTimeout = 3600;
// CUPS keeps job titles (job-name) of at most this many bytes.
inline constexpr size_t kMaxJobTitleBytes = 255;

// The print server's address as people read it: the socket's path, or
// host:port.
std::string PrintServerAddress();

// Seconds to wait for the print server. rtl::Exception (not EPrinter: no
// caller takes a wrong setting for a missing printer) naming the setting
// when it holds anything but a whole number from 1 to 3600.
int PrintServerTimeout();

// Whether a connection to the print server can be made (within the timeout).
bool PrintServerReachable();

// The title cut to at most 255 bytes, never inside a UTF-8 character.
std::string JobTitle(std::string_view title);

// A connection of its own to the print server, each wait on it bounded by
// PrintServerTimeout().
class TPrintServer {
public:
    // EPrinter "The print server at <address> cannot be reached: <reason>".
    TPrintServer();
    ~TPrintServer();
    TPrintServer(const TPrintServer&) = delete;
    TPrintServer& operator=(const TPrintServer&) = delete;

    http_t* Http() const { return http_; }
    const std::string& Address() const { return address_; }
    // Whether a wait on the server ran out.
    bool TimedOut() const { return timedOut_; }
    // The error for a request on this connection that failed: the server does
    // not answer when a wait ran out, else `what` and the server's reason.
    EPrinter Failure(const std::string& what) const;

private:
    static int OnTimeout(http_t* http, void* self);
    http_t* http_ = nullptr;
    std::string address_;
    int timeout_ = kDefaultPrintServerTimeout;
    bool timedOut_ = false;
};

}  // namespace reports
