// Raw print jobs through `lp`.
#include "platform/dotmatrix/PrinterQueue.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/rtl/Exceptions.h"

extern char** environ;

namespace dotmatrix {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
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

}  // namespace

void SendToPrinterQueue(const std::string& lpProgram, const std::string& queue, const std::string& title,
                        std::string_view stream) {
    auto input = StreamFile(stream);

    std::vector<std::string> args{lpProgram, "-d", queue, "-o", "raw"};
    if (!title.empty()) {
        args.push_back("-t");
        args.push_back(title);
    }
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fileno(input.get()), STDIN_FILENO);
    pid_t pid = 0;
    int spawnError = posix_spawnp(&pid, lpProgram.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0) throw rtl::Exception(SystemError("Não foi possível executar " + lpProgram, spawnError));

    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw rtl::Exception(SystemError("Falha ao aguardar " + lpProgram, errno));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    std::string how = WIFEXITED(status) ? "terminou com o código " + std::to_string(WEXITSTATUS(status))
                                        : "foi interrompido pelo sinal " + std::to_string(WTERMSIG(status));
    throw rtl::Exception(lpProgram + " " + how + " ao enviar para a fila de impressão \"" + queue + "\"");
}

}  // namespace dotmatrix
