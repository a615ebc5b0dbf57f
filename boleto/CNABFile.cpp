// Saving and loading the bank files.
#include "boleto/CNABFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "boleto/CNABRecord.h"
#include "boleto/CNABText.h"
#include "boleto/FieldText.h"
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

namespace {

// Appends lines [first, last) as the file holds them: 1252, CR LF after each.
void EncodeLines(std::string& bytes, const std::vector<std::string>& lines, size_t first, size_t last) {
    for (size_t i = first; i < last; ++i) {
        // The writers fit every field to ASCII, so a line is nearly always
        // its own encoding.
        if (IsAscii(lines[i])) bytes += lines[i];
        else AppendWindows1252(bytes, lines[i]);
        bytes += "\r\n";
    }
}

// Encodes and writes the lines a piece at a time through one buffer, so a
// file of a million lines is never held a second time, encoded, in memory.
// With `release`, the list the lines belong to, each line's memory is given
// back once it is encoded, while it is still in the processor's cache.
bool WriteLines(int fd, const std::vector<std::string>& lines, rtl::TStringList* release) {
    constexpr size_t kPiece = size_t{1} << 20;
    std::string bytes;
    bytes.reserve(kPiece + 1024);
    for (size_t i = 0; i < lines.size();) {
        bytes.clear();
        size_t first = i;
        for (size_t size = 0; i < lines.size() && (i == first || size + lines[i].size() + 2 <= kPiece); ++i)
            size += lines[i].size() + 2;
        EncodeLines(bytes, lines, first, i);
        if (release)
            for (size_t k = first; k < i; ++k) std::string().swap((*release)[static_cast<int>(k)]);
        if (!WriteAll(fd, bytes)) return false;
    }
    return true;
}

}  // namespace

std::string EncodeRemittance(const rtl::TStringList& lines) {
    std::string bytes;
    size_t size = 0;
    for (const auto& line : lines.Lines()) size += line.size() + 2;
    bytes.reserve(size);
    EncodeLines(bytes, lines.Lines(), 0, lines.Lines().size());
    return bytes;
}

namespace {

void SaveLines(const std::string& path, const rtl::TStringList& lines, rtl::TStringList* release) {
    std::string temporary = SiblingName(path);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) FailWriting(path, errno);
    // The new file takes the place of the old one with the old one's
    // permissions (a file kept private stays private); a new name gets the
    // process's usual mode.
    struct stat replaced{};
    bool keepMode = ::stat(path.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode);
    if ((keepMode && ::fchmod(fd, replaced.st_mode & 07777) != 0) || !WriteLines(fd, lines.Lines(), release) || ::fsync(fd) != 0) {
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

}  // namespace

void SaveRemittanceLines(const std::string& path, const rtl::TStringList& lines) { SaveLines(path, lines, nullptr); }

void SaveRemittanceLines(const std::string& path, rtl::TStringList&& lines) { SaveLines(path, lines, &lines); }

bool ReturnFileExists(const std::string& path) {
    struct stat info{};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

namespace {

// The end of the line that starts at `start`, and the start of the next.
size_t LineEnd(const std::string& text, size_t start, size_t& next) {
    const char* begin = text.data() + start;
    size_t left = text.size() - start;
    const void* lf = std::memchr(begin, '\n', left);
    size_t end = lf ? static_cast<size_t>(static_cast<const char*>(lf) - text.data()) : text.size();
    // A lone CR ends a line too; it is rare, so look for it only before the LF.
    const void* cr = std::memchr(begin, '\r', end - start);
    if (cr) end = static_cast<size_t>(static_cast<const char*>(cr) - text.data());
    next = end + 1;
    if (end < text.size() && text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
    return end;
}

}  // namespace

ReturnLines SplitReturnText(std::string text) {
    ReturnLines lines;
    lines.Text() = std::move(text);
    const std::string& t = lines.Text();
    const bool ascii = IsAscii(t);
    lines.SetAscii(ascii);
    auto width = [&](size_t offset, size_t length) {
        std::string_view line(t.data() + offset, length);
        return ascii ? static_cast<int>(length) : Tamanho(line);
    };

    size_t start = 0, next = 0;
    if (t.empty()) return lines;
    size_t end = LineEnd(t, start, next);
    const int layoutWidth = width(start, end - start);
    lines.AddLine(start, end - start);
    if (layoutWidth != 240 && layoutWidth != 400) {
        for (start = next; start < t.size() && lines.Count() < 3; start = next) {
            end = LineEnd(t, start, next);
            lines.AddLine(start, end - start);
        }
        return lines;
    }

    lines.Reserve(t.size() / static_cast<size_t>(layoutWidth + 1) + 3);
    int emptyLine = 0;  // the first of the empty lines seen since the last record
    int emptyCount = 0;
    int number = 1;
    for (start = next; start < t.size(); start = next) {
        end = LineEnd(t, start, next);
        ++number;
        if (end == start) {
            if (emptyCount++ == 0) emptyLine = number;
            continue;
        }
        if (emptyCount > 0) FalhaLargura(emptyLine, layoutWidth, 0);
        int w = width(start, end - start);
        if (w != layoutWidth) FalhaLargura(number, layoutWidth, w);
        lines.AddLine(start, end - start);
    }
    for (int i = 0; i < emptyCount && i < 2; ++i) lines.AddLine(t.size(), 0);
    return lines;
}

ReturnLines LoadReturnLines(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw rtl::Exception("Não foi possível ler o arquivo " + path + ": " + std::strerror(errno));
    struct stat info{};
    std::string bytes;
    if (::fstat(fd, &info) == 0 && info.st_size > 0) bytes.resize(static_cast<size_t>(info.st_size));
    auto fail = [&](int error) {
        ::close(fd);
        throw rtl::Exception("Não foi possível ler o arquivo " + path + ": " + std::strerror(error));
    };
    // One read into the buffer the size of the file...
    size_t have = 0;
    while (have < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno);
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    bytes.resize(have);
    // ...and whatever the file grew by meanwhile.
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno);
        if (n == 0) break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    // Plain ASCII needs no decoding: the buffer read is the text.
    if (IsAscii(bytes)) return SplitReturnText(std::move(bytes));
    std::string text = DecodeReturnText(bytes);
    std::string().swap(bytes);
    return SplitReturnText(std::move(text));
}

}  // namespace boleto
