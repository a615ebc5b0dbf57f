// Settings from the environment and the settings file.
#include "platform/hostschema/Settings.h"

#include <sys/stat.h>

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
    // Created owner-only before anything is written, so no secret is ever
    // readable by others, not even for a moment.
    mode_t old = ::umask(077);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    ::umask(old);
    if (!out) throw rtl::Exception("Cannot write the settings file " + path);
    ::chmod(path.c_str(), 0600);
    out << "# Kelvo settings (secrets: keep this file private)\n" << lines.Text();
    if (!out.flush()) throw rtl::Exception("Cannot write the settings file " + path);
}

}  // namespace hostschema
