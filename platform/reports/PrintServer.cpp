// The print server's address, its timeout and bounded connections to it.
#include "platform/reports/PrintServer.h"

#include <cups/cups.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/hostschema/Settings.h"
#include "platform/rtl/Utf8.h"

namespace reports {

// cupsServer() names either a socket path, which starts with '/' and is shown as it is, or a host,
// which gets ":" and ippPort() appended; for example "printhost" with port 631 reads
// "printhost:631".
std::string PrintServerAddress() {
    std::string server = cupsServer();
    if (!server.empty() && server[0] == '/') return server;
    return server + ":" + std::to_string(ippPort());
}

int PrintServerTimeout() {
    const std::string text = hostschema::ReadSetting(kPrintServerTimeoutSetting);
    // An unset or empty setting falls back to kDefaultPrintServerTimeout (30).
    if (text.empty()) return kDefaultPrintServerTimeout;
    int seconds = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // from_chars must use up the whole text. "30s" stops at 's', " 30" fails at the space, and a
    // number too big for int sets an error, so each of these throws. So does "0" or "3601", which
    // lie outside 1..kMaxPrintServerTimeout.
    if (error != std::errc() || end != text.data() + text.size() || seconds < 1 || seconds > kMaxPrintServerTimeout)
        throw rtl::Exception(std::string(kPrintServerTimeoutSetting) + " must be a whole number of seconds from 1 to " +
                       std::to_string(kMaxPrintServerTimeout) + ", not \"" + text + "\"");
    return seconds;
}

bool PrintServerReachable() {
    try {
        // Constructing the server is the whole test, and its destructor closes the connection at
        // once. A bad timeout setting throws rtl::Exception, which this catch does not take.
        TPrintServer server;
        return true;
    } catch (const EPrintServerUnreachable&) {
        return false;
    }
}

std::string JobTitle(std::string_view title) {
    // A title of 255 bytes or fewer comes back unchanged. Longer ones are cut before the character
    // holding byte 255, so at most 255 bytes are kept.
    if (title.size() <= kMaxJobTitleBytes) return std::string(title);
    // Back to the first byte of the character the cut would split.
    return std::string(title.substr(0, rtl::utf8::CharStart(title, kMaxJobTitleBytes)));
}

namespace {

std::string Seconds(int seconds) { return std::to_string(seconds) + " s"; }

// Why a connection could not be made, from the error of the attempt.
std::string UnreachableCause(int error, int timeout) {
    switch (error) {
    case ECONNREFUSED:
    case ENOENT:
    case EHOSTDOWN:  // libcups's error when every address refused the connection at once
        return "nenhum servidor atende nesse endereço";
    case ETIMEDOUT:
        return "a conexão não se completou em " + Seconds(timeout);
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ENETDOWN:
        return "a rede não chega até ele";
    case EACCES:
    case EPERM:
        return "não há permissão para se conectar a ele";
    default:
        // An error of 0 means the attempt left no cause, so a generic text stands in for
        // strerror's.
        return error != 0 ? std::strerror(error) : "a conexão falhou";
    }
}

}  // namespace

// address_ and timeout_ are read before any connection, so a wrong setting throws before the
// network is touched.
TPrintServer::TPrintServer() : address_(PrintServerAddress()), timeout_(PrintServerTimeout()) {
    const std::string unreachable = "O servidor de impressão em " + address_ + " não pode ser contatado: ";
    const std::string advice = ". Verifique se o servidor de impressão está ligado e em funcionamento.";
    // Made without connecting (a wait of 0) and connected after: a
    // connection httpConnect2 fails to make is closed inside it, and the
    // error left behind is that close's, not the connection's.
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 0, nullptr);
    // A null result comes before any connecting, so only the address itself can be at fault here.
    if (!http_) throw EPrintServerUnreachable(unreachable + "o endereço não foi encontrado" + advice);
    // The timeout is in seconds and the wait in milliseconds: 30 becomes 30000.
    if (httpReconnect2(http_, timeout_ * 1000, nullptr) != 0) {
        // The error is read before httpClose, because closing could overwrite it.
        const int error = httpError(http_);
        httpClose(http_);
        http_ = nullptr;
        throw EPrintServerUnreachable(unreachable + UnreachableCause(error, timeout_) + advice);
    }
    // The callback is installed only once the connection is up. Every later wait of timeout_
    // seconds then ends in OnTimeout, which sets timedOut_.
    httpSetTimeout(http_, timeout_, OnTimeout, this);
}

// http_ is never null here, since the constructor throws instead of leaving it null.
TPrintServer::~TPrintServer() { httpClose(http_); }

int TPrintServer::OnTimeout(http_t* http, void* self) {
    static_cast<TPrintServer*>(self)->timedOut_ = true;
    // libcups tries a failed request again on a new connection (and
    // cupsGetDests2 goes on to its next request): once the server has been
    // silent for the whole timeout, those give up at once.
    httpSetTimeout(http, 0.01, OnTimeout, self);
    return 0;  // give up the wait
}

// A timeout makes this false even when the last status read is 200.
bool TPrintServer::Answered() const { return !timedOut_ && httpGetStatus(http_) == HTTP_STATUS_OK; }

EPrinter TPrintServer::Failure(const std::string& what) const { return Failure(what, httpGetStatus(http_)); }

// The causes are checked in order: timeout first, then a closed connection (ERROR), then 413, then
// any other status of 300 or more with its HTTP text. Anything else, such as 200 carrying an IPP
// error, uses cupsLastErrorString().
EPrinter TPrintServer::Failure(const std::string& what, int status) const {
    const std::string server = "O servidor de impressão em " + address_;
    if (timedOut_)
        return EPrinter(server + " não responde (esperou " + Seconds(timeout_) + "): " + what +
                        ". Verifique se o servidor está funcionando e tente de novo.");
    if (status == HTTP_STATUS_ERROR)
        return EPrinter(server + " fechou a conexão sem responder: " + what +
                        ". Verifique se o servidor foi reiniciado e tente de novo.");
    if (status == HTTP_STATUS_REQUEST_TOO_LARGE)
        return EPrinter(server + " recusou o documento, grande demais para o servidor ou sem espaço na sua fila: " +
                        what + ". Libere espaço no servidor de impressão ou imprima menos páginas.");
    if (status >= HTTP_STATUS_MULTIPLE_CHOICES)
        return EPrinter(server + " recusou o pedido (" + httpStatus(static_cast<http_status_t>(status)) + "): " +
                        what + ".");
    return EPrinter(server + " recusou o pedido: " + what + " (" + cupsLastErrorString() + ").");
}

JobHeld JobReceived(int jobId) {
    TPrintServer server;
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    const char* wanted[] = {"number-of-documents", "job-k-octets"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    ipp_t* response = cupsDoRequest(server.Http(), request, "/");
    // The status is read right after the request, before any other libcups call replaces it.
    const ipp_status_t status = cupsLastError();
    JobHeld held;
    if (ipp_attribute_t* documents =
            response ? ippFindAttribute(response, "number-of-documents", IPP_TAG_INTEGER) : nullptr)
        held.documents = ippGetInteger(documents, 0);
    if (ipp_attribute_t* size = response ? ippFindAttribute(response, "job-k-octets", IPP_TAG_INTEGER) : nullptr)
        held.kilobytes = ippGetInteger(size, 0);
    ippDelete(response);
    // Statuses up to OK_EVENTS_COMPLETE count as success. NOT_FOUND does too: it returns documents
    // and kilobytes both -1.
    if (!server.Answered() || (status > IPP_STATUS_OK_EVENTS_COMPLETE && status != IPP_STATUS_ERROR_NOT_FOUND))
        throw server.Failure("o trabalho " + std::to_string(jobId) + " não pôde ser consultado");
    return held;
}

bool CancelJob(const std::string& queue, int jobId) {
    try {
        TPrintServer server;
        // Each attempt opens a connection of its own. The result is true only for IPP OK with the
        // server's answer read; an unreachable server is an EPrinter and gives false.
        return cupsCancelJob2(server.Http(), queue.c_str(), jobId, 0) == IPP_STATUS_OK && server.Answered();
    } catch (const EPrinter&) {
        return false;
    }
}

std::string JobLeftNote(const std::string& queue, int jobId) {
    // The text starts with a space so it can follow a message that ends in a period.
    return " O trabalho " + queue + "-" + std::to_string(jobId) +
           " ficou na fila sem o documento: cancele-o quando o servidor voltar a responder.";
}

}  // namespace reports
