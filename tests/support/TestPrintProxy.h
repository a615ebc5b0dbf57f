// A proxy in front of the test's own print server (TestPrintServer.h) that
// breaks the way real networks and servers break: it forwards every
// connection to the private cupsd, and on a connection that carries a
// document (one on which the client sends more than a given number of
// bytes) it lets exactly that many through, then either goes silent (takes
// the rest of the upload, forwards nothing more either way and never
// answers) or resets the connection; or it closes
// every connection once the server has answered one request on it. The
// process's CUPS_SERVER points at it while it lives, so the library prints
// through it by its real paths; connections made directly to the server's
// socket (the server's ActiveJobs) pass it by.
//
//   testsupport::TestPrintServer server(queues);
//   testsupport::TestPrintProxy proxy(testsupport::ProxyFault::SilentAfterUpload, 100 * 1024);
//   reports::PrintDocument("laser", "t", document, page);   // "... não responde ..."
#pragma once

#include <cups/cups.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "tests/support/TempFolder.h"
#include "tests/support/TestPrintServer.h"

namespace testsupport {

enum class ProxyFault {
    None,               // forwards everything
    SilentAfterUpload,  // past the byte count: swallows the rest, never answers
    ResetMidUpload,     // past the byte count: resets the connection at once
    ResetAfterUpload,   // past the byte count: swallows the rest, resets at its end
    CloseAfterAnswer,   // closes each connection after the server's first answer on it
};

class TestPrintProxy {
public:
    explicit TestPrintProxy(ProxyFault fault, size_t uploadBytes = 0) : fault_(fault), uploadBytes_(uploadBytes) {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = Address(SocketPath());
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 16) != 0)
            throw std::runtime_error(std::string("the test's print proxy cannot listen: ") + std::strerror(errno));
        if (::pipe2(stop_, O_CLOEXEC) != 0) throw std::runtime_error("the test's print proxy cannot make its pipe");
        accepting_ = std::thread([this] { Accept(); });
        server_.emplace("CUPS_SERVER", SocketPath());
        cupsSetServer(nullptr);
    }

    ~TestPrintProxy() {
        const char wake = 0;
        [[maybe_unused]] ssize_t ignored = ::write(stop_[1], &wake, 1);
        accepting_.join();
        for (std::thread& t : connections_) t.join();
        ::close(listener_);
        ::close(stop_[0]);
        ::close(stop_[1]);
        server_.reset();
        cupsSetServer(nullptr);
    }

    TestPrintProxy(const TestPrintProxy&) = delete;
    TestPrintProxy& operator=(const TestPrintProxy&) = delete;

    std::string SocketPath() const { return folder_.File("proxy.sock"); }

private:
    static sockaddr_un Address(const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        return address;
    }

    // Waits for `fd` to be readable or the proxy to end; false at the end.
    bool Readable(int fd) const {
        pollfd ready[2] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        while (::poll(ready, 2, -1) < 0)
            if (errno != EINTR) return false;
        return (ready[1].revents & POLLIN) == 0;
    }

    void WaitForEnd() const {
        pollfd end{stop_[0], POLLIN, 0};
        while (::poll(&end, 1, -1) < 0 && errno == EINTR) {
        }
    }

    void Accept() {
        while (Readable(listener_)) {
            int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            connections_.emplace_back([this, client] { Serve(client); });
        }
    }

    static bool SendAll(int fd, const char* data, size_t size) {
        while (size > 0) {
            ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            data += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }

    // The server's first final answer seen whole in `bytes` (interim
    // "100 Continue" answers skipped): how many bytes it ends at; 0 while it
    // is not whole. cupsd gives its IPP answers a Content-Length.
    static size_t EndOfFirstAnswer(const std::string& bytes) {
        size_t start = 0;
        for (;;) {
            size_t headerEnd = bytes.find("\r\n\r\n", start);
            if (headerEnd == std::string::npos) return 0;
            std::string header = bytes.substr(start, headerEnd - start);
            for (char& c : header) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            headerEnd += 4;
            if (header.rfind("http/1.1 1", 0) == 0) {
                start = headerEnd;
                continue;
            }
            size_t field = header.find("\ncontent-length:");
            if (field == std::string::npos) return 0;
            size_t length = std::stoul(header.substr(field + 16));
            return bytes.size() >= headerEnd + length ? headerEnd + length : 0;
        }
    }

    bool IsUploadFault() const {
        return fault_ == ProxyFault::SilentAfterUpload || fault_ == ProxyFault::ResetMidUpload ||
               fault_ == ProxyFault::ResetAfterUpload;
    }

    // Closes with a reset, not an orderly end.
    static void Reset(int fd) {
        linger reset{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    }

    // The client's end closes now; the server's stays open until the proxy
    // ends. cupsd takes a body that ends where a chunk would begin for a
    // whole one, so closing its end after a cut could print the part that
    // went through while the test looks, which a server that stopped
    // answering never receives.
    void HoldServerSide(int& client) const {
        ::close(client);
        client = -1;
        WaitForEnd();
    }

    void Serve(int client) {
        int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = Address(TestPrintServer::SocketPath());
        if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(client);
            if (server >= 0) ::close(server);
            return;
        }
        size_t uploaded = 0;
        bool swallowing = false;  // what the client sends goes nowhere, and nothing comes back
        std::string tail;         // the last bytes the client sent, for the end of its body
        std::string answered;     // what the server said so far (CloseAfterAnswer)
        char buffer[64 * 1024];
        for (;;) {
            pollfd ready[3] = {{client, POLLIN, 0}, {swallowing ? -1 : server, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(ready, 3, -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (ready[2].revents & POLLIN) break;
            if (ready[0].revents & (POLLIN | POLLHUP | POLLERR)) {
                ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                std::string_view got(buffer, static_cast<size_t>(n));
                if (!swallowing && IsUploadFault() && uploaded + got.size() > uploadBytes_) {
                    // Exactly the byte count goes through, so the cut falls at
                    // the same place of the stream in every run. Cut where the
                    // kernel happened to split the client's writes, it
                    // sometimes fell just after a chunk's size line, and cupsd,
                    // finding no data behind one, ends the body there after a
                    // short wait and prints the part it got.
                    const size_t through = uploadBytes_ - uploaded;
                    uploaded = uploadBytes_;
                    if (!SendAll(server, buffer, through)) break;
                    got.remove_prefix(through);
                    if (fault_ == ProxyFault::ResetMidUpload) {
                        Reset(client);
                        HoldServerSide(client);
                        break;
                    }
                    swallowing = true;
                }
                if (swallowing) {
                    tail = (tail + std::string(got)).substr(std::max<size_t>(tail.size() + got.size(), 7) - 7);
                    // The last chunk of a chunked body, which is how libcups sends a document.
                    if (fault_ == ProxyFault::ResetAfterUpload && tail == "\r\n0\r\n\r\n") {
                        Reset(client);
                        HoldServerSide(client);
                        break;
                    }
                    continue;
                }
                uploaded += got.size();
                if (!SendAll(server, got.data(), got.size())) break;
            }
            if (ready[1].revents & (POLLIN | POLLHUP | POLLERR)) {
                ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                size_t forward = static_cast<size_t>(n);
                bool closing = false;
                if (fault_ == ProxyFault::CloseAfterAnswer) {
                    answered.append(buffer, forward);
                    if (size_t end = EndOfFirstAnswer(answered); end > 0) {
                        forward -= answered.size() - end;
                        closing = true;
                    }
                }
                if (!SendAll(client, buffer, forward)) break;
                if (closing) {
                    // The server's end of the connection closes; the client may
                    // still write into it, unheard.
                    ::shutdown(client, SHUT_WR);
                    swallowing = true;
                }
            }
        }
        if (client >= 0 && IsUploadFault()) HoldServerSide(client);
        if (client >= 0) ::close(client);
        ::close(server);
    }

    ProxyFault fault_;
    size_t uploadBytes_;
    TempFolder folder_{"kelvo-cups-proxy", "/tmp"};
    int listener_ = -1;
    int stop_[2] = {-1, -1};
    std::thread accepting_;
    std::list<std::thread> connections_;  // only the accepting thread adds, before the end
    std::optional<ScopedEnvironment> server_;
};

}  // namespace testsupport
