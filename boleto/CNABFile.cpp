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

// Flushes the folder that holds `path`. The file is in place by then, so a
// failure says so rather than pretending nothing was written.
void SyncFolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0 && ::fsync(fd) != 0) error = errno;
    if (fd >= 0) ::close(fd);
    if (error != 0)
        throw rtl::Exception("O arquivo " + path + " foi gravado, mas a pasta não pôde ser sincronizada: " +
                             std::strerror(error));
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
    // The new file takes the place of the old one with the old one's
    // permissions (a file kept private stays private); a new name gets the
    // process's usual mode.
    struct stat replaced{};
    bool keepMode = ::stat(path.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode);
    if ((keepMode && ::fchmod(fd, replaced.st_mode & 07777) != 0) || !WriteAll(fd, bytes) || ::fsync(fd) != 0) {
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
    // The rename lives in the folder: until the folder is synced a crash can
    // bring back the earlier file (or no file).
    SyncFolderOf(path);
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
