// Whether a folder's file system keeps the user extended attributes in which
// a slip file records its title (tmpfs before Linux 6.6 does not): where it
// does not, every file of a taken name counts as another title's, and the
// tests that need a slip to know its own file skip.
#pragma once

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <string>

namespace boleto::testing {

inline bool KeepsExtendedAttributes(const std::string& folder) {
    const std::string probe = folder + "/.xattr-probe";
    const int fd = ::open(probe.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool kept = ::fsetxattr(fd, "user.kelvo.probe", "1", 1, 0) == 0;
    ::close(fd);
    ::unlink(probe.c_str());
    return kept;
}

}  // namespace boleto::testing
