// Settings from the environment and the settings file.
#include "platform/hostschema/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace hostschema {

namespace {

std::string FromFile(const std::string& path, std::string_view name) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw rtl::Exception("Cannot read the settings file " + path);
    std::stringstream text;
    text << in.rdbuf();
    rtl::TStringList lines;
    lines.SetText(text.str());
    for (const auto& line : lines.Lines()) {
        std::string trimmed = rtl::Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        auto eq = trimmed.find('=');
        if (eq == std::string::npos) continue;
        if (rtl::Trim(std::string_view(trimmed).substr(0, eq)) == name)
            return rtl::Trim(std::string_view(trimmed).substr(eq + 1));
    }
    return {};
}

}  // namespace

std::string ReadSetting(std::string_view name) {
    std::string key(name);
    if (const char* value = std::getenv(key.c_str()); value && *value) return value;
    const char* file = std::getenv(std::string(kConfigFile).c_str());
    if (!file || !*file) return {};
    return FromFile(file, name);
}

void WriteSettingsFile(const std::string& path, const rtl::TStringList& lines) {
    // Made owner-only (an existing file too) before anything is written, so
    // no secret is ever readable by others, not even for a moment. The mode
    // is set on the file itself: the process's umask is not ours to change.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) throw rtl::Exception("Cannot write the settings file " + path);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fchmod(fd, 0600) != 0) throw rtl::Exception("Cannot make the settings file private: " + path);
    const std::string text = "# Kelvo settings (secrets: keep this file private)\n" + lines.Text();
    for (size_t written = 0; written < text.size();) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw rtl::Exception("Cannot write the settings file " + path);
        written += static_cast<size_t>(n);
    }
}

}  // namespace hostschema
