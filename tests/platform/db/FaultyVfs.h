// A shim over SQLite's default file layer that fails writes on demand, to
// prove that a save hit by a write error leaves the tables as they were, and
// a full disk for the default file layer itself.
//
//   FaultyVfs::Install();                      // registers "kelvo_faulty"
//   auto c = db::Connection::Open(dir, "u", FaultyVfs::kName);
//   FaultyVfs::FailWritesAfter(2);             // the third write fails
#pragma once

namespace dbtest {

class FaultyVfs {
public:
    static constexpr const char* kName = "kelvo_faulty";
    static void Install();
    // Writes succeed until `count` more have been done; then every write and
    // truncation fails with SQLITE_IOERR_WRITE until Heal().
    static void FailWritesAfter(int count);
    // The next deletion that syncs the folder (the engine's commit point of a
    // transaction over several files) deletes the file, then reports that the
    // folder sync failed; until Heal().
    static void FailFolderSync();
    // With this on, the first refusal (a write or the folder sync) is the
    // disk going away: from then on every read, write, truncation, sync and
    // deletion fails too, until Heal(), which also turns this off.
    static void KeepFailing();
    // The disk is full: the default file layer's open of a file for writing
    // fails with ENOSPC (the engine then opens it read-only), and so does
    // making a file; reading goes on. Until Heal().
    static void FillDisk();
    static void Heal();
    static bool Failed();  // a write was refused since the last arming
};

}  // namespace dbtest
