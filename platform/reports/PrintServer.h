// PrintServer: where the print server is, how long we wait for it, and a
// connection to it whose every wait is bounded.
//
// Printing talks to the CUPS server the system names (CUPS_SERVER, the
// client configuration, else the local scheduler). A server that stops
// answering would otherwise hold the caller, the host's window thread, for
// minutes inside libcups or `lp`; every path that prints (reports, slips,
// the printer list, the dot-matrix queue) waits at most the timeout of the
// setting KELVO_PRINT_SERVER_TIMEOUT (seconds, 1 to 3600, 30 when unset)
// and then says the server does not answer. The messages name what went
// wrong as the connection shows it (no answer within the timeout, the
// connection closed, the document refused for its size), in Portuguese, for
// the user's error window.
//
//   reports::TPrintServer server;            // EPrintServerUnreachable
//   cupsGetDests2(server.Http(), &dests);    // a silent server: TimedOut()
//   throw server.Failure("a lista de impressoras não foi lida");
//   // O servidor de impressão em /run/cups/cups.sock não responde (esperou 30 s): a lista ...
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

// What the server holds of its job `jobId`: how many documents (0 for a job
// whose document never arrived) and their size in kilobytes as the server
// counts it (rounded up); both -1 when the server keeps no such job or does
// not say. EPrinter when the server cannot be asked.
struct JobHeld {
    int documents = -1;
    long long kilobytes = -1;
};
JobHeld JobReceived(int jobId);

// Cancels the job on a connection of its own; false when the server could
// not be asked or did not cancel it.
bool CancelJob(const std::string& queue, int jobId);

// What a message adds about a job left on the server without its document:
// " O trabalho <queue>-<id> ficou na fila sem o documento: cancele-o ...".
std::string JobLeftNote(const std::string& queue, int jobId);

// A connection of its own to the print server, each wait on it bounded by
// PrintServerTimeout().
class TPrintServer {
public:
    // EPrintServerUnreachable "O servidor de impressão em <address> não pode
    // ser contatado: <why>" (nothing listens there, the connection timed out,
    // the network does not reach it, the name is unknown).
    TPrintServer();
    ~TPrintServer();
    TPrintServer(const TPrintServer&) = delete;
    TPrintServer& operator=(const TPrintServer&) = delete;

    http_t* Http() const { return http_; }
    const std::string& Address() const { return address_; }
    // Whether a wait on the server ran out.
    bool TimedOut() const { return timedOut_; }
    // Whether the last request on the connection had the server's answer
    // (HTTP 200, within the timeout); libcups takes a lost answer for the
    // last one it read.
    bool Answered() const;
    // The error for a request on this connection that failed, `what` (as "a
    // impressora X não recebeu o trabalho") after its cause: the server does
    // not answer (a wait ran out), it closed the connection, it refused the
    // document for its size or for want of room in its queue (HTTP 413), it
    // refused the request (the HTTP status, or the server's reason). `status`
    // is the HTTP status the failed call gave, when it gave one.
    EPrinter Failure(const std::string& what) const;
    EPrinter Failure(const std::string& what, int status) const;

private:
    static int OnTimeout(http_t* http, void* self);
    http_t* http_ = nullptr;
    std::string address_;
    int timeout_ = kDefaultPrintServerTimeout;
    bool timedOut_ = false;
};

}  // namespace reports
