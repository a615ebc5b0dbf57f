// A print server of the test's own: cupsd started on a socket in a
// temporary folder, with its own configuration, spool and queues, whose one
// backend keeps every job it prints (its bytes, title, copies and options)
// in a folder the test reads back. The process's CUPS client settings point
// at it while it lives (CUPS_SERVER, and CUPS_SERVERROOT for its lpoptions),
// so the library prints to it through its real paths; the daemon can be
// paused (SIGSTOP) to stand for a server that no longer answers, and ended
// to stand for one that is down.
//
//   testsupport::TestPrintServer server({{"laser"}, {"fila", QueueState::Rejecting}});
//   report.Print();
//   auto jobs = server.WaitForJobs("laser", 1);   // jobs[0].data holds the PDF
//
// libcups reads its client folder (CUPS_SERVERROOT, where lpoptions lives)
// once per thread, at its first call: a program that includes this header
// points it at the servers' client folder before main, and every server of
// one process shares that folder and the socket's path (a test process may
// start one after another, never two at once).
#pragma once

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempFolder.h"

extern char** environ;

namespace testsupport {

enum class QueueState { Idle, Stopped, Rejecting };

struct TestQueue {
    std::string name;
    QueueState state = QueueState::Idle;
    std::string defaultMedia;  // PWG name, e.g. "na_letter_8.5x11in"; empty: none
};

struct TestPrintServerOptions {
    std::string defaultQueue;   // empty: the first queue
    std::string requestLimit;   // cupsd's LimitRequestBody ("1m"); empty: none
};

// One job as the backend kept it.
struct KeptJob {
    int id = 0;
    std::string title, copies, options, data;
};

// An environment variable set for a scope, then put back as it was.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::string& value) : name_(std::move(name)) {
        const char* old = std::getenv(name_.c_str());
        had_ = old != nullptr;
        if (had_) old_ = old;
        ::setenv(name_.c_str(), value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (had_) ::setenv(name_.c_str(), old_.c_str(), 1);
        else ::unsetenv(name_.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_, old_;
    bool had_ = false;
};

class TestPrintServer {
public:
    explicit TestPrintServer(const std::vector<TestQueue>& queues, TestPrintServerOptions options = {})
        : root_(Base().Path() + "/server-" + std::to_string(++Count())) {
        namespace fs = std::filesystem;
        for (const char* dir : {"etc", "spool/tmp", "cache", "state", "log", "bin/backend", "bin/daemon", "jobs"})
            fs::create_directories(root_ + "/" + dir);
        fs::create_symlink("/usr/lib/cups/daemon/cups-exec", root_ + "/bin/daemon/cups-exec");
        WriteBackend();
        WriteConfiguration(options);
        WritePrinters(queues, options.defaultQueue.empty() ? queues.front().name : options.defaultQueue);
        std::ofstream(ClientFolder() + "/lpoptions").flush();  // no saved options of an earlier server
        Start();
        // CUPS_SERVERROOT is in place from before main (kClientFolderInPlace).
        server_.emplace("CUPS_SERVER", SocketPath());
        cupsSetServer(nullptr);  // read CUPS_SERVER again
    }

    ~TestPrintServer() {
        End();
        server_.reset();
        cupsSetServer(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    TestPrintServer(const TestPrintServer&) = delete;
    TestPrintServer& operator=(const TestPrintServer&) = delete;

    static std::string SocketPath() { return Base().Path() + "/cups.sock"; }
    // Where libcups looks for the client's lpoptions (CUPS_SERVERROOT).
    static std::string ClientFolder() {
        std::string folder = Base().Path() + "/client";
        std::filesystem::create_directories(folder);
        return folder;
    }

    // Saves options for a destination as `lpoptions -p queue/instance -o ...`
    // does, e.g. SaveOptions("laser/duas", "copies=2").
    void SaveOptions(const std::string& destination, const std::string& options) {
        std::ofstream(ClientFolder() + "/lpoptions", std::ios::app) << "Dest " << destination << " " << options << "\n";
    }

    // The server stops answering (and answers again at Resume).
    void Pause() { ::kill(pid_, SIGSTOP); }
    void Resume() { ::kill(pid_, SIGCONT); }
    // The server ends: nothing listens at its address any more.
    void End() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGCONT);
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    // The jobs the queue printed, by job id, once there are `count` of them;
    // fails the test when they do not come within a generous bound.
    std::vector<KeptJob> WaitForJobs(const std::string& queue, size_t count) const {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::vector<KeptJob> jobs;
        while ((jobs = Jobs(queue)).size() < count && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_GE(jobs.size(), count) << "jobs that reached the queue " << queue;
        return jobs;
    }

    // The jobs the queue has printed so far.
    std::vector<KeptJob> Jobs(const std::string& queue) const {
        namespace fs = std::filesystem;
        std::vector<KeptJob> jobs;
        const fs::path dir = root_ + "/jobs/" + queue;
        if (!fs::exists(dir)) return jobs;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() != ".done") continue;
            const std::string base = (dir / entry.path().stem()).string();
            KeptJob job;
            job.id = std::stoi(entry.path().stem().string());
            job.title = Line(base + ".title");
            job.copies = Line(base + ".copies");
            job.options = Line(base + ".options");
            job.data = ReadBytes(base + ".data");
            jobs.push_back(std::move(job));
        }
        std::sort(jobs.begin(), jobs.end(), [](const KeptJob& a, const KeptJob& b) { return a.id < b.id; });
        return jobs;
    }

    // How many of the queue's jobs the server still holds (pending, held or
    // printing).
    int ActiveJobs(const std::string& queue) const {
        http_t* http = Connect(5000);
        if (!http) throw std::runtime_error("the test's print server does not take connections");
        cups_job_t* jobs = nullptr;
        int count = cupsGetJobs2(http, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(count, jobs);
        httpClose(http);
        return count;
    }

    // One option's value in a kept job's options ("media" in
    // "media=iso_a4_210x297mm number-up=1"); empty when it has none.
    static std::string Option(const KeptJob& job, const std::string& name) {
        cups_option_t* options = nullptr;
        int count = cupsParseOptions(job.options.c_str(), 0, &options);
        const char* value = cupsGetOption(name.c_str(), count, options);
        std::string found = value ? value : "";
        cupsFreeOptions(count, options);
        return found;
    }

private:
    // Under /tmp whatever TMPDIR a test sets: the socket's path must stay
    // short (108 bytes) and the folder must outlive every test's own.
    static TempFolder& Base() {
        static TempFolder base("kelvo-cups", "/tmp");
        return base;
    }
    static int& Count() {
        static int count = 0;
        return count;
    }

    static std::string Line(const std::string& path) {
        std::string text = ReadBytes(path);
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }

    // The backend of every queue: keeps each job under jobs/<queue>/<id>.*,
    // the ".done" file last, so a job is read only once it is whole. Mode 0700
    // makes cupsd run it as the daemon's own user.
    void WriteBackend() const {
        const std::string path = root_ + "/bin/backend/keep";
        std::ofstream(path) << "#!/bin/sh\n"
                               "[ $# -eq 0 ] && exit 0\n"
                               "dir=\"${DEVICE_URI#keep:}/$PRINTER\"\n"
                               "mkdir -p \"$dir\" || exit 1\n"
                               "printf '%s\\n' \"$3\" > \"$dir/$1.title\"\n"
                               "printf '%s\\n' \"$4\" > \"$dir/$1.copies\"\n"
                               "printf '%s\\n' \"$5\" > \"$dir/$1.options\"\n"
                               "if [ $# -ge 6 ]; then cat \"$6\"; else cat; fi > \"$dir/$1.data\" || exit 1\n"
                               "touch \"$dir/$1.done\"\n";
        ::chmod(path.c_str(), 0700);
    }

    void WriteConfiguration(const TestPrintServerOptions& options) const {
        // As root the daemon runs its helpers as lp; as anyone else it can only
        // be itself.
        std::string user = "lp", groupName = "lp", systemGroup = "root";
        if (::geteuid() != 0) {
            const passwd* me = ::getpwuid(::geteuid());
            const struct group* mine = ::getgrgid(::getegid());
            user = me ? me->pw_name : std::to_string(::geteuid());
            groupName = systemGroup = mine ? mine->gr_name : std::to_string(::getegid());
        }
        std::ofstream(root_ + "/etc/cups-files.conf")
            << "User " << user << "\nGroup " << groupName << "\nSystemGroup " << systemGroup << "\n"
            << "ServerRoot " << root_ << "/etc\nRequestRoot " << root_ << "/spool\nTempDir " << root_
            << "/spool/tmp\nCacheDir " << root_ << "/cache\nStateDir " << root_ << "/state\nServerBin " << root_
            << "/bin\nAccessLog " << root_ << "/log/access_log\nErrorLog " << root_ << "/log/error_log\nPageLog "
            << root_ << "/log/page_log\nPrintcap /dev/null\n";
        std::ofstream conf(root_ + "/etc/cupsd.conf");
        conf << "Listen " << SocketPath() << "\nBrowsing Off\nWebInterface No\nLogLevel warn\n";
        if (!options.requestLimit.empty()) conf << "LimitRequestBody " << options.requestLimit << "\n";
        conf << "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n";
    }

    void WritePrinters(const std::vector<TestQueue>& queues, const std::string& defaultQueue) const {
        std::ofstream out(root_ + "/etc/printers.conf");
        for (const TestQueue& q : queues) {
            const char* tag = q.name == defaultQueue ? "DefaultPrinter" : "Printer";
            out << "<" << tag << " " << q.name << ">\n"
                << "DeviceURI keep:" << root_ << "/jobs\n"
                << "State " << (q.state == QueueState::Stopped ? "Stopped" : "Idle") << "\n"
                << "Accepting " << (q.state == QueueState::Rejecting ? "No" : "Yes") << "\n";
            if (!q.defaultMedia.empty()) out << "Option media " << q.defaultMedia << "\n";
            out << "</" << tag << ">\n";
        }
    }

    void Start() {
        const std::string conf = root_ + "/etc/cupsd.conf", files = root_ + "/etc/cups-files.conf",
                          log = root_ + "/log/cupsd.out";
        std::vector<std::string> args{"cupsd", "-f", "-c", conf, "-s", files};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        std::string path = "/usr/sbin/cupsd";
        int error = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) throw std::runtime_error("cannot start cupsd (is cups-daemon installed?)");
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!Answers()) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                throw std::runtime_error("cupsd ended at its start: " + ReadBytes(log) +
                                         ReadBytes(root_ + "/log/error_log"));
            }
            if (std::chrono::steady_clock::now() > until) throw std::runtime_error("cupsd does not start");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    static http_t* Connect(int timeoutMs) {
        return httpConnect2(SocketPath().c_str(), 0, nullptr, AF_LOCAL, HTTP_ENCRYPTION_NEVER, 1, timeoutMs, nullptr);
    }

    // Whether the daemon takes IPP requests on its socket.
    bool Answers() const {
        http_t* http = Connect(1000);
        if (!http) return false;
        cups_dest_t* dests = nullptr;
        int count = cupsGetDests2(http, &dests);
        bool answered = count > 0;
        cupsFreeDests(count, dests);
        httpClose(http);
        return answered;
    }

    std::string root_;
    pid_t pid_ = -1;
    std::optional<ScopedEnvironment> server_;
};

inline const bool kClientFolderInPlace = [] {
    ::setenv("CUPS_SERVERROOT", TestPrintServer::ClientFolder().c_str(), 1);
    return true;
}();

}  // namespace testsupport
