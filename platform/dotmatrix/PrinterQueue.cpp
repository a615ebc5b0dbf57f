// Raw print jobs through `lp`.
#include "platform/dotmatrix/PrinterQueue.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/reports/PrintServer.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

extern char** environ;

namespace dotmatrix {

namespace {

using Clock = std::chrono::steady_clock;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

std::string SystemError(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

// The stream in an anonymous temporary file, rewound, to become lp's input:
// no pipe, so a spooler that stops reading cannot stall or signal us.
std::unique_ptr<std::FILE, FileCloser> StreamFile(std::string_view stream) {
    std::unique_ptr<std::FILE, FileCloser> file(std::tmpfile());
    if (!file) throw rtl::Exception(SystemError("Não foi possível criar o arquivo temporário de impressão", errno));
    if (std::fwrite(stream.data(), 1, stream.size(), file.get()) != stream.size() || std::fflush(file.get()) != 0)
        throw rtl::Exception(SystemError("Não foi possível gravar o arquivo temporário de impressão", errno));
    std::rewind(file.get());
    return file;
}

// How a run of lp ended: its status, all it wrote, and whether it was
// stopped for outlasting the deadline.
struct Finished {
    int status = 0;
    std::string output;
    bool stalled = false;
};

// Reads lp's output until it ends and lp exits, or until the deadline, when
// lp is killed.
Finished Await(pid_t pid, int output, Clock::time_point deadline) {
    Finished done;
    bool exited = false, open = true;
    while (!exited || open) {
        if (!exited) {
            pid_t waited = ::waitpid(pid, &done.status, WNOHANG);
            if (waited == pid) exited = true;
            else if (waited < 0 && errno != EINTR) throw rtl::Exception(SystemError("Falha ao aguardar lp", errno));
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            if (!exited) {
                ::kill(pid, SIGKILL);
                while (::waitpid(pid, &done.status, 0) < 0 && errno == EINTR) {
                }
                done.stalled = true;
            }
            break;  // an lp that exited but left its output open to another process
        }
        if (!open) {
            ::poll(nullptr, 0, static_cast<int>(std::min<long long>(left, 10)));
            continue;
        }
        pollfd ready{output, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(std::min<long long>(left, 50))) <= 0) continue;
        char buffer[4096];
        ssize_t n = ::read(output, buffer, sizeof buffer);
        if (n > 0) done.output.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR) open = false;
    }
    return done;
}

// The job number of lp's "request id is matricial-12 (1 file(s))"; 0
// when it names none.
int RequestedJob(const std::string& output) {
    const std::string said = "request id is ";
    size_t start = output.find(said);
    if (start == std::string::npos) return 0;
    start += said.size();
    const size_t end = output.find_first_of(" \n", start);
    const std::string id = output.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const size_t dash = id.rfind('-');
    if (dash == std::string::npos) return 0;
    int job = 0;
    auto [last, error] = std::from_chars(id.data() + dash + 1, id.data() + id.size(), job);
    return error == std::errc() && last == id.data() + id.size() ? job : 0;
}

// lp takes a lost answer to its document for the server's yes and reports
// the job as queued: the server is asked whether the job holds its document
// whole, and one that does not is cancelled (or said to be left) and the
// print fails. A connection that breaks between two chunks of the upload
// leaves the server a document it takes for complete, only shorter: its
// size, which the server rounds up to whole kilobytes, tells it apart.
bool HeldWhole(const reports::JobHeld& held, size_t sentBytes) {
    if (held.documents == 0) return false;
    const long long sentKilobytes = static_cast<long long>((sentBytes + 1023) / 1024);
    return held.kilobytes < 0 || held.kilobytes >= sentKilobytes;
}

void CheckJobReceived(const std::string& output, const std::string& queue, size_t sentBytes) {
    const int job = RequestedJob(output);
    if (job <= 0 || HeldWhole(reports::JobReceived(job), sentBytes)) return;
    std::string name = queue.substr(0, queue.find('/'));
    const std::string lost = "O servidor de impressão em " + reports::PrintServerAddress() +
                             " não recebeu o documento para a fila de impressão \"" + queue +
                             "\": a conexão caiu durante o envio.";
    if (!reports::CancelJob(name, job)) throw rtl::Exception(lost + reports::JobLeftNote(name, job));
    throw rtl::Exception(lost + " O trabalho " + name + "-" + std::to_string(job) +
                         " foi cancelado; imprima de novo.");
}

// An lp stopped halfway leaves on the server what it had sent: a job
// waiting for the rest of its document, or one the server took as whole
// where the upload broke off and prints in part. lp names its job only once it
// is done, so there is no job to ask after or cancel: the user is told to
// look before printing again, or the part and the whole both come out.
std::string StalledJobNote() {
    return " O trabalho pode ter ficado na fila com o documento incompleto, ou ter sido impresso em parte: "
           "confira a fila e a impressora antes de imprimir de novo.";
}

// lp's reason for a failure: what it wrote, on one line.
std::string Reason(const std::string& output) {
    std::string reason = rtl::Trim(output);
    for (char& c : reason)
        if (c == '\n' || c == '\r') c = ' ';
    return reason;
}

}  // namespace

void SendToPrinterQueue(const std::string& lpProgram, const std::string& queue, const std::string& title,
                        std::string_view stream) {
    const int timeout = reports::PrintServerTimeout();
    auto input = StreamFile(stream);

    std::vector<std::string> args{lpProgram, "-d", queue, "-o", "raw"};
    if (!title.empty()) {
        args.push_back("-t");
        args.push_back(reports::JobTitle(title));
    }
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw rtl::Exception(SystemError("Não foi possível criar a saída de " + lpProgram, errno));
    Descriptor readEnd{pipeEnds[0]}, writeEnd{pipeEnds[1]};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fileno(input.get()), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.fd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.fd, STDERR_FILENO);
    pid_t pid = 0;
    int spawnError = posix_spawnp(&pid, lpProgram.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0) throw rtl::Exception(SystemError("Não foi possível executar " + lpProgram, spawnError));
    ::close(writeEnd.fd);
    writeEnd.fd = -1;

    Finished done = Await(pid, readEnd.fd, Clock::now() + std::chrono::seconds(timeout));
    if (done.stalled)
        throw rtl::Exception("O servidor de impressão em " + reports::PrintServerAddress() + " não responde: " +
                             lpProgram + " foi interrompido após " + std::to_string(timeout) +
                             " s ao enviar para a fila de impressão \"" + queue + "\"." + StalledJobNote());
    if (WIFEXITED(done.status) && WEXITSTATUS(done.status) == 0) return CheckJobReceived(done.output, queue, stream.size());
    std::string how = WIFEXITED(done.status) ? "terminou com o código " + std::to_string(WEXITSTATUS(done.status))
                                             : "foi interrompido pelo sinal " + std::to_string(WTERMSIG(done.status));
    const std::string failed = lpProgram + " " + how + " ao enviar para a fila de impressão \"" + queue + "\"";
    // With no server lp blames the queue ("The printer or class does not
    // exist"): the server is what to name then.
    if (!reports::PrintServerReachable())
        throw rtl::Exception("O servidor de impressão em " + reports::PrintServerAddress() +
                             " não pode ser contatado: " + failed);
    std::string reason = Reason(done.output);
    throw rtl::Exception(failed + (reason.empty() ? std::string() : ": " + reason));
}

}  // namespace dotmatrix
