// Writing a file beside its target and renaming it over the target.
#include "platform/rtl/ReplacingFile.h"
#include "platform/rtl/Utf8.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>
#include <vector>

namespace rtl {

namespace {

constexpr std::string_view kMark = ".tmp.";
constexpr std::size_t kRandomDigits = 16;
constexpr std::size_t kHashDigits = 16;
constexpr std::size_t kSuffix = kMark.size() + kRandomDigits;

std::string Hex(std::uint64_t value, std::size_t digits) {
    std::string out(digits, '0');
    for (std::size_t i = digits; i-- > 0; value >>= 4) out[i] = "0123456789abcdef"[value & 15];
    return out;
}

bool AllOf(std::string_view text, bool (*wanted)(char)) {
    return !text.empty() && std::all_of(text.begin(), text.end(), wanted);
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); }

// FNV-1a: the same name always gives the same stem.
std::uint64_t NameHash(std::string_view name) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : name) hash = (hash ^ c) * 0x100000001b3ULL;
    return hash;
}

// What comes before ".tmp.": the target's name when the whole temporary name
// fits, else as much of its start as leaves room for "~" and the hash, cut
// before a UTF-8 continuation byte so that the name stays readable.
std::string StemOf(std::string_view target, std::size_t nameMax) {
    if (target.size() + kSuffix <= nameMax) return std::string(target);
    const std::size_t room = nameMax > kSuffix + 1 + kHashDigits ? nameMax - kSuffix - 1 - kHashDigits : 0;
    std::size_t cut = std::min(room, target.size());
    cut = rtl::utf8::CharStart(target, cut);
    return std::string(target.substr(0, cut)) + "~" + Hex(NameHash(target), kHashDigits);
}

std::size_t NameMaxOf(int folder) {
    const long limit = ::fpathconf(folder, _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

std::uint64_t RandomPart() {
    std::uint64_t value = 0;
    if (::getrandom(&value, sizeof value, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof value)) return value;
    static thread_local std::mt19937_64 fallback{std::random_device{}()};
    return fallback();
}

enum class Lock { Held, Busy, Unsupported };

// An open-file-description lock on the whole file: it belongs to this open
// of the file, not to the process, so it holds between two opens in one
// process as between processes, and over NFS through its lock manager. A
// kernel without such locks gets flock, which behaves alike on local files.
Lock TryLock(int fd, bool exclusive) {
    struct flock lock{};
    lock.l_type = static_cast<short>(exclusive ? F_WRLCK : F_RDLCK);
    lock.l_whence = SEEK_SET;
    int rc = ::fcntl(fd, F_OFD_SETLK, &lock);
    if (rc != 0 && errno == EINVAL) rc = ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
    if (rc == 0) return Lock::Held;
    return errno == EAGAIN || errno == EACCES || errno == EWOULDBLOCK ? Lock::Busy : Lock::Unsupported;
}

// True while `name` in the folder is still the file open as `fd`.
bool StillNamed(int folder, const std::string& name, int fd) {
    struct stat named{}, open{};
    return ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

}  // namespace

std::string TemporaryNameOf(std::string_view target, std::size_t nameMax, std::uint64_t random) {
    return StemOf(target, nameMax) + std::string(kMark) + Hex(random, kRandomDigits);
}

namespace {

// What TemporaryNameOf puts after ".tmp.".
bool IsRandomPart(std::string_view rest) { return rest.size() == kRandomDigits && AllOf(rest, IsHexDigit); }

// What earlier versions put there: "<process>.<count>".
bool IsProcessAndCount(std::string_view rest) {
    const std::size_t dot = rest.find('.');
    return dot != std::string_view::npos && dot <= 9 && AllOf(rest.substr(0, dot), IsDigit) &&
           AllOf(rest.substr(dot + 1), IsDigit);
}

// True when `name` is `stem` followed by ".tmp.", with what follows it.
bool Follows(std::string_view name, std::string_view stem, std::string_view& rest) {
    if (!name.starts_with(stem) || !name.substr(stem.size()).starts_with(kMark)) return false;
    rest = name.substr(stem.size() + kMark.size());
    return true;
}

// IsTemporaryOf with the stem worked out once, for a folder of many files.
bool IsTemporaryWithStem(std::string_view name, std::string_view stem, std::string_view target) {
    std::string_view rest;
    return (Follows(name, stem, rest) && IsRandomPart(rest)) || (Follows(name, target, rest) && IsProcessAndCount(rest));
}

// Removes from the folder every plain file that `isLeftover` names and that
// no save holds locked.
template <typename Predicate>
void RemoveLeftoversWhere(int folder, Predicate isLeftover) {
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR* entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return;
    }
    std::vector<std::string> candidates;
    while (const dirent* entry = ::readdir(entries))
        if (isLeftover(std::string_view(entry->d_name))) candidates.emplace_back(entry->d_name);
    ::closedir(entries);
    for (const std::string& name : candidates) {
        // Only a plain file is opened: opening a device or a FIFO can act.
        struct stat info{};
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
        const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        // A shared lock is refused while a save holds its exclusive one; and
        // while this one is held, a save that has just made the file cannot
        // take its own and moves on to another name.
        if (TryLock(fd, false) == Lock::Held && StillNamed(folder, name, fd)) ::unlinkat(folder, name.c_str(), 0);
        ::close(fd);
    }
}

}  // namespace

bool IsTemporaryOf(std::string_view name, std::string_view target, std::size_t nameMax) {
    return IsTemporaryWithStem(name, StemOf(target, nameMax), target);
}

bool IsTemporary(std::string_view name) {
    const std::size_t mark = name.rfind(kMark);
    if (mark == std::string_view::npos || mark == 0) return false;
    const std::string_view rest = name.substr(mark + kMark.size());
    return IsRandomPart(rest) || IsProcessAndCount(rest);
}

void RemoveLeftovers(int folder, std::string_view target) {
    const std::string stem = StemOf(target, NameMaxOf(folder));
    RemoveLeftoversWhere(folder, [&](std::string_view name) { return IsTemporaryWithStem(name, stem, target); });
}

void RemoveEveryLeftover(int folder) { RemoveLeftoversWhere(folder, IsTemporary); }

ReplacingFile::ReplacingFile(int folder, std::string target, Leftovers leftovers)
    : folder_(::fcntl(folder, F_DUPFD_CLOEXEC, 0)), target_(std::move(target)), leftovers_(leftovers) {}

ReplacingFile::~ReplacingFile() {
    if (holder_ >= 0 && !replaced_) ::unlinkat(folder_, temporary_.c_str(), 0);
    CloseAll();
    if (folder_ >= 0) ::close(folder_);
}

void ReplacingFile::CloseAll() {
    if (writer_ >= 0) ::close(writer_);
    if (holder_ >= 0) ::close(holder_);
    writer_ = holder_ = -1;
}

int ReplacingFile::Create(mode_t mode) {
    if (folder_ < 0) return EBADF;
    if (target_.empty() || target_ == "." || target_ == ".." || target_.find('/') != std::string::npos) return EINVAL;
    if (leftovers_ == Leftovers::InFolder) RemoveEveryLeftover(folder_);
    else RemoveLeftovers(folder_, target_);
    const std::size_t nameMax = NameMaxOf(folder_);
    for (int attempt = 0; attempt < 64; ++attempt) {
        const std::string name = TemporaryNameOf(target_, nameMax, RandomPart());
        const int fd = ::openat(folder_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return errno;
        }
        // Between the create and the lock, another save's clean-up may have
        // found the file unlocked: it holds the file now (Busy) or has
        // removed it already (no longer named so). It is that save's to
        // remove; this one takes another name. Where the file system has no
        // locks, the temporary is written unlocked, and no clean-up ever
        // removes it while it is.
        const Lock lock = TryLock(fd, true);
        if (lock == Lock::Busy || !StillNamed(folder_, name, fd)) {
            ::close(fd);
            continue;
        }
        // The contents go through a second descriptor of the same open file:
        // closing it reports what close reports (a network file system's
        // late write error), while the lock stays until the rename.
        const int writer = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (writer < 0) {
            const int error = errno;
            ::unlinkat(folder_, name.c_str(), 0);
            ::close(fd);
            return error;
        }
        temporary_ = name;
        holder_ = fd;
        writer_ = writer;
        return 0;
    }
    return EEXIST;
}

int ReplacingFile::CloseWriter() {
    if (writer_ >= 0 && ::close(writer_) != 0) closeError_ = errno;
    writer_ = -1;
    return closeError_;
}

// The temporary removed and its lock let go: the save is over.
void ReplacingFile::Discard() {
    ::unlinkat(folder_, temporary_.c_str(), 0);
    ::close(holder_);
    holder_ = -1;
}

int ReplacingFile::Replace() { return Replace(target_); }

void ReplacingFile::Placed() {
    replaced_ = true;
    ::close(holder_);
    holder_ = -1;
}

int ReplacingFile::Replace(const std::string& name) {
    if (holder_ < 0) return EBADF;
    int error = CloseWriter();
    if (error == 0 && ::renameat(folder_, temporary_.c_str(), folder_, name.c_str()) != 0) error = errno;
    if (error != 0) {
        Discard();
        return error;
    }
    Placed();
    return 0;
}

int ReplacingFile::PlaceAsNew(const std::string& name) {
    if (holder_ < 0) return EBADF;
    int error = CloseWriter();
    if (error == 0 && ::renameat2(folder_, temporary_.c_str(), folder_, name.c_str(), RENAME_NOREPLACE) != 0) {
        error = errno;
        // A file system without a rename that never replaces: a link fails
        // just as atomically where the name is taken.
        if (error == EINVAL || error == ENOSYS) {
            error = ::linkat(folder_, temporary_.c_str(), folder_, name.c_str(), 0) == 0 ? 0 : errno;
            if (error == 0) ::unlinkat(folder_, temporary_.c_str(), 0);
        }
    }
    if (error == EEXIST) return error;
    if (error != 0) {
        Discard();
        return error;
    }
    Placed();
    return 0;
}

}  // namespace rtl
