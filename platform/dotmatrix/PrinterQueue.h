// Hands a raw printer stream to a print queue through the system's `lp`.
//
// `lp` is run directly with an argument vector (no shell), so a queue name or
// a job title is never read as a command; the stream reaches it on standard
// input unchanged ("-o raw"), the way a dot-matrix printer needs it.
//
//   SendToPrinterQueue("lp", "matricial", "Emissão dos Fretes", stream);
//   // runs: lp -d matricial -o raw -t "Emissão dos Fretes"
#pragma once

#include <string>
#include <string_view>

namespace dotmatrix {

// Returns when `lp` has taken the job. rtl::Exception when the program cannot
// be started or ends with a failure status (the message names the queue).
void SendToPrinterQueue(const std::string& lpProgram, const std::string& queue, const std::string& title,
                        std::string_view stream);

}  // namespace dotmatrix
