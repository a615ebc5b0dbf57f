// Hands a raw printer stream to a print queue through the system's `lp`.
//
// `lp` is run directly with an argument vector (no shell), so a queue name or
// a job title is never read as a command; the stream reaches it on standard
// input unchanged ("-o raw"), the way a dot-matrix printer needs it. What
// `lp` writes (its "request id is ..." line, its reason for a failure) is
// taken from it, never left on the host's streams, and a failure's message
// carries lp's reason. `lp` waits on the print server: past the print
// server's timeout (reports/PrintServer.h) it is stopped and the message says
// the server does not answer, and that the job may be left in the queue
// without its whole document or printed in part (lp names its job only at
// its end, so there is none to cancel). lp takes a lost answer to its
// document for success, so a job it reports queued is asked after on the server: one
// that holds no document fails the print (and is cancelled). A title is cut as the server would keep it
// (at most 255 bytes, on a character's edge).
//
//   SendToPrinterQueue("lp", "matricial", "Emissão dos Fretes", stream);
//   // runs: lp -d matricial -o raw -t "Emissão dos Fretes"
#pragma once

#include <string>
#include <string_view>

namespace dotmatrix {

// Returns when `lp` has taken the job and the server holds its document.
// rtl::Exception when the program cannot be started, ends with a failure
// status (the message names the queue and gives lp's reason, or says the
// print server cannot be reached), outlasts the print server's timeout, or
// reports a job whose document the server did not receive.
void SendToPrinterQueue(const std::string& lpProgram, const std::string& queue, const std::string& title,
                        std::string_view stream);

}  // namespace dotmatrix
