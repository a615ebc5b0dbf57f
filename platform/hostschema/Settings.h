// The installation's settings: where the database server lives and the
// passwords of its users and of the application role.
//
// Secrets are never part of the program: every setting is read from the
// environment first, then from the settings file named by KELVO_CONFIG, a
// text of NAME=value lines ('#' starts a comment line; blanks around names
// and values are ignored). The names:
//
//   KELVO_SERVER_NAME     server folder that "SERVER NAME" names
//   KELVO_USER_NAME       database user ("USER NAME")
//   KELVO_PASSWORD        that user's password ("PASSWORD")
//   KELVO_ROLE_PASSWORD   password of the application role KELVO_USER
//
//   ReadSetting(kRolePassword)   // "" when neither place has it
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/StringList.h"

namespace hostschema {

inline constexpr std::string_view kConfigFile = "KELVO_CONFIG";
inline constexpr std::string_view kServerName = "KELVO_SERVER_NAME";
inline constexpr std::string_view kUserName = "KELVO_USER_NAME";
inline constexpr std::string_view kPassword = "KELVO_PASSWORD";
inline constexpr std::string_view kRolePassword = "KELVO_ROLE_PASSWORD";

// The setting's value, or empty text when neither the environment nor the
// settings file has it. A settings file that is named but cannot be read
// raises rtl::Exception naming the file.
std::string ReadSetting(std::string_view name);

// Writes a settings file of NAME=value lines, readable by its owner only.
// Raises rtl::Exception naming the file when it cannot be written.
void WriteSettingsFile(const std::string& path, const rtl::TStringList& lines);

}  // namespace hostschema
