// Saving and loading the bank files.
#include "boleto/files/CNABFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "boleto/files/CNABRecord.h"
#include "boleto/files/CNABText.h"
#include "boleto/FieldText.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ReplacingFile.h"
#include "platform/rtl/Utf8.h"

namespace boleto {
namespace {

[[noreturn]] void FailWriting(const std::string& path, int error) {
    throw rtl::Exception("Não foi possível gravar o arquivo " + path + ": " + std::strerror(error));
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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
void SyncFolder(int folder, const std::string& path) {
    if (::fsync(folder) != 0)
        throw rtl::Exception("O arquivo " + path + " foi gravado, mas a pasta não pôde ser sincronizada: " +
                             std::strerror(errno));
}

}  // namespace

namespace {

// Appends lines [first, last) as the file holds them: 1252, CR LF after each.
void EncodeLines(std::string& bytes, const std::vector<std::string>& lines, size_t first, size_t last) {
    for (size_t i = first; i < last; ++i) {
        // The writers fit every field to ASCII, so a line is nearly always
        // its own encoding.
        if (rtl::utf8::IsAscii(lines[i])) bytes += lines[i];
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

// Closes the folder's descriptor however the save ends.
struct Folder {
    int fd;
    ~Folder() {
        if (fd >= 0) ::close(fd);
    }
};

void SaveLines(const std::string& path, const rtl::TStringList& lines, rtl::TStringList* release) {
    const Folder folder{::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd < 0) FailWriting(path, errno);
    const std::string name = NameOf(path);
    rtl::ReplacingFile file(folder.fd, name);
    if (int error = file.Create(0666)) FailWriting(path, error);
    const int fd = file.Descriptor();
    // The new file takes the place of the old one with the old one's
    // permissions (a file kept private stays private); a new name gets the
    // process's usual mode.
    struct stat replaced{};
    bool keepMode = ::fstatat(folder.fd, name.c_str(), &replaced, 0) == 0 && S_ISREG(replaced.st_mode);
    if ((keepMode && ::fchmod(fd, replaced.st_mode & 07777) != 0) || !WriteLines(fd, lines.Lines(), release) ||
        ::fsync(fd) != 0)
        FailWriting(path, errno);  // the temporary goes with `file`
    if (int error = file.Replace()) FailWriting(path, error);
    // The rename lives in the folder: until the folder is synced a crash can
    // bring back the earlier file (or no file).
    SyncFolder(folder.fd, path);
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
size_t LineEnd(std::string_view text, size_t start, size_t& next) {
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

#if defined(__SSE2__)
// From `at`, past every whole 64 bytes that hold no LF, CR or byte above
// 0x7F (a record is 240 or 400 bytes long): where the search goes on.
size_t SkipPlain(const char* p, size_t at, size_t size) {
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    for (; at + 64 <= size; at += 64) {
        __m128i any = _mm_setzero_si128();
        for (size_t k = 0; k < 64; k += 16) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at + k));
            any = _mm_or_si128(any, _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)), v));
        }
        if (_mm_movemask_epi8(any) != 0) break;
    }
    return at;
}

// The same, 32 bytes an instruction, on processors that have AVX2.
__attribute__((target("avx2"))) size_t SkipPlainAvx2(const char* p, size_t at, size_t size) {
    const __m256i lf = _mm256_set1_epi8('\n'), cr = _mm256_set1_epi8('\r');
    for (; at + 64 <= size; at += 64) {
        __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at));
        __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at + 32));
        __m256i any = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(a, lf), _mm256_cmpeq_epi8(a, cr)), a);
        any = _mm256_or_si256(any, _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(b, lf), _mm256_cmpeq_epi8(b, cr)), b));
        if (_mm256_movemask_epi8(any) != 0) break;
    }
    return at;
}

bool HasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

// As LineEnd, and whether the line is plain ASCII. The common case (an ASCII
// line) takes one pass that looks for a CR, an LF or a byte above 0x7F at
// once, sixteen bytes at a time, instead of three passes over the line.
size_t AsciiLineEnd(std::string_view text, size_t start, size_t& next, bool& ascii) {
#if defined(__SSE2__)
    const char* p = text.data();
    const size_t size = text.size();
    size_t end = HasAvx2() ? SkipPlainAvx2(p, start, size) : SkipPlain(p, start, size);
    // Then sixteen bytes a step, to the first one that is LF, CR or above 0x7F.
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    for (; end + 16 <= size; end += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + end));
        int found = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)), v));
        if (found != 0) {
            end += static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(found)));
            break;
        }
    }
    if (end + 16 > size)
        while (end < size && p[end] != '\n' && p[end] != '\r' && static_cast<unsigned char>(p[end]) < 0x80) ++end;
    if (end < size && static_cast<unsigned char>(p[end]) >= 0x80) {
        ascii = false;
        return LineEnd(text, start, next);
    }
    ascii = true;
    next = end + 1;
    if (end < size && p[end] == '\r' && next < size && p[next] == '\n') ++next;
    return end;
#else
    size_t end = LineEnd(text, start, next);
    ascii = rtl::utf8::IsAscii(text.substr(start, end - start));
    return end;
#endif
}

// Splits the text `lines` holds into its lines under the width rule of
// LoadReturnLines. The ASCII check goes line by line, on a line just found
// and still in the cache, instead of a pass of its own over the whole text.
// With `asciiOnly`, a byte that is not ASCII stops the split before that
// line is judged and the result is false: the caller decodes the text and
// splits it again. The lines before it are the same in the decoded text
// (every decoding keeps ASCII as it is, and a byte-order mark is on the
// first line), so an error raised for one of them is the one the decoded
// text would raise.
bool SplitLines(ReturnLines& lines, bool asciiOnly) {
    const std::string_view t = lines.Text();
    bool ascii = true;
    bool lineAscii = true;
    // The width of the line just found, or -1 to stop.
    auto width = [&](size_t offset, size_t length) {
        if (lineAscii) return static_cast<int>(length);
        ascii = false;
        return asciiOnly ? -1 : Tamanho(std::string_view(t.data() + offset, length));
    };

    size_t start = 0, next = 0;
    if (t.empty()) {
        lines.SetAscii(true);
        return true;
    }
    size_t end = AsciiLineEnd(t, start, next, lineAscii);
    const int layoutWidth = width(start, end - start);
    if (layoutWidth < 0) return false;
    lines.AddLine(start, end - start);
    if (layoutWidth != 240 && layoutWidth != 400) {
        for (start = next; start < t.size() && lines.Count() < 3; start = next) {
            end = LineEnd(t, start, next);
            lines.AddLine(start, end - start);
        }
        ascii = rtl::utf8::IsAscii(t);
        lines.SetAscii(ascii);
        return ascii || !asciiOnly;
    }

    // No room is reserved for the lines: records of one width and break are
    // held without an entry each (see ReturnLines).
    int emptyCount = 0;  // empty lines since the last record, not held yet
    int number = 1;
    for (start = next; start < t.size(); start = next) {
        end = AsciiLineEnd(t, start, next, lineAscii);
        ++number;
        // A line of blanks is held as the empty line it stands for; a record
        // ends the test at its first character.
        if (IsEmptyLine(t.substr(start, end - start))) {
            ++emptyCount;
            continue;
        }
        int w = width(start, end - start);
        if (w < 0) return false;
        if (w != layoutWidth) {
            // Two lines are too few for a return of any width, which the
            // collection tells by its count rather than by the second line.
            if (number == 2 && next >= t.size()) {
                lines.AddLine(start, end - start);
                break;
            }
            // The lines end here: a huge file of the wrong shape is never
            // held line by line. The readers name this line.
            lines.SetFirstBadWidth({number, layoutWidth, w});
            lines.SetAscii(false);
            return true;
        }
        // Empty lines between records (a break doubled by a file converted
        // twice: CR CR LF, LF CR, CR LF LF) are lines of no record, which the
        // readers pass over as the layouts pass over any line of no record.
        for (; emptyCount > 0; --emptyCount) lines.AddLine(start, 0);
        lines.AddLine(start, end - start);
    }
    for (int i = 0; i < emptyCount && i < 2; ++i) lines.AddLine(t.size(), 0);
    lines.SetAscii(ascii);
    return true;
}

}  // namespace

ReturnLines SplitReturnText(std::string text) {
    ReturnLines lines;
    lines.TakeText(std::move(text));
    SplitLines(lines, false);
    return lines;
}

ReturnLines LoadReturnLines(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw rtl::Exception("Não foi possível ler o arquivo " + path + ": " + std::strerror(errno));
    auto fail = [&](int error) {
        ::close(fd);
        throw rtl::Exception("Não foi possível ler o arquivo " + path + ": " + std::strerror(error));
    };
    auto noMemory = [&] {
        ::close(fd);
        throw std::bad_alloc();
    };
    // One read into a buffer the size of the file, not written over with
    // zeros first (that would be a whole pass over fresh memory), and then
    // whatever the file grew by meanwhile: the buffer grows as it fills.
    struct stat info{};
    size_t capacity = ::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
    // One byte more than the size, so a file that did not grow ends in one
    // read that returns nothing instead of a second buffer.
    capacity += 1;
    ReturnLines::Buffer bytes(static_cast<char*>(std::malloc(capacity)));
    if (!bytes) noMemory();
    size_t have = 0;
    for (;;) {
        if (have == capacity) {
            size_t bigger = capacity + std::max(capacity / 2, size_t{65536});
            char* grown = static_cast<char*>(std::realloc(bytes.get(), bigger));
            if (!grown) noMemory();
            (void)bytes.release();
            bytes.reset(grown);
            capacity = bigger;
        }
        ssize_t n = ::read(fd, bytes.get() + have, capacity - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno);
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    ::close(fd);
    ReturnLines lines;
    lines.TakeText(std::move(bytes), have);
    // Plain ASCII needs no decoding: the buffer read is the text.
    if (SplitLines(lines, true)) return lines;
    std::string text = DecodeReturnText(lines.Text());
    lines = ReturnLines();
    return SplitReturnText(std::move(text));
}

}  // namespace boleto
