// The demo's printed reports: the listing of the ICMS group list and the
// conference report of a group, written as PDF files and page pictures.
#pragma once

#include <string>

namespace demo {

// Plays the user of the group window that the ICMS step left open: prints
// its listing and the conference report of its last group, keeps both as
// PDF files and page pictures in `out`, and prints them on the default
// printer only when one is configured. Raises rtl::Exception when a window
// does not open as played.
void WriteDemoReports(const std::string& out);

}  // namespace demo
