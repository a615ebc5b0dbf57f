// Saving and loading the bank files.
#include "boleto/CNABFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "boleto/CNABText.h"
#include "platform/rtl/Exceptions.h"

namespace boleto {
namespace {

[[noreturn]] void FailWriting(const std::string& path, int error) {
    throw rtl::Exception("Não foi possível gravar o arquivo " + path + ": " + std::strerror(error));
}

// A name beside the target that no other writer of this process picks.
std::string SiblingName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp." + std::to_string(getpid()) + "." + std::to_string(counter++);
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string EncodeRemittance(const rtl::TStringList& lines) {
    std::string bytes;
    size_t size = 0;
    for (const auto& line : lines.Lines()) size += line.size() + 2;
    bytes.reserve(size);
    for (const auto& line : lines.Lines()) {
        AppendWindows1252(bytes, line);
        bytes += "\r\n";
    }
    return bytes;
}

void SaveRemittanceLines(const std::string& path, const rtl::TStringList& lines) {
    std::string bytes = EncodeRemittance(lines);
    std::string temporary = SiblingName(path);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) FailWriting(path, errno);
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        FailWriting(path, error);
    }
    if (::close(fd) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        FailWriting(path, error);
    }
}

bool ReturnFileExists(const std::string& path) {
    struct stat info{};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

rtl::TStringList LoadReturnLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw rtl::Exception("Não foi possível ler o arquivo " + path + ": " + std::strerror(errno));
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw rtl::Exception("Não foi possível ler o arquivo " + path);
    rtl::TStringList lines;
    lines.SetText(DecodeReturnText(bytes));
    return lines;
}

}  // namespace boleto
