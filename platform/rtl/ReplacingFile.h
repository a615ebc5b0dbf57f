// ReplacingFile: a new file written beside its target and renamed over it
// once complete, so that a half-written file never takes the place of a good
// one (the remittance files, the slip PDF files).
//
// The new file is a temporary named "<target>.tmp.<16 hex digits>" (random),
// made with O_EXCL, and locked (an open-file-description lock) for as long as
// it is being written: a save that finds a temporary of its target that it
// can lock knows that no save is writing it, whatever the process, PID
// namespace or machine that made it, and removes it as the leftover of a save
// that ended before its rename. A name that is taken is never a failure:
// another one is tried. When the target's name is too long for the suffix to
// fit the folder's limit on names, the temporary's stem is the start of the
// target's name and a hash of all of it, so the temporary fits whatever name
// the file system allows. A folder that holds only such saves, each of its
// own name (the slip files, named after the second they were made in), can
// have every save sweep the whole folder (Leftovers::InFolder), since no
// later save would ever meet a leftover of its own name.
//
//   ReplacingFile file(folder, "remessa.rem");        // an open folder
//   if (int error = file.Create(0666)) Fail(error);
//   write(file.Descriptor(), ...);
//   if (int error = file.Replace()) Fail(error);       // the target replaced
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

// Which leftovers Create removes: those of its target, or those of every
// target in the folder.
enum class Leftovers { OfTarget, InFolder };

class ReplacingFile {
public:
    // `folder` is a descriptor of the target's folder, which the caller may
    // close at once (the object keeps its own); `target` a name in it.
    ReplacingFile(int folder, std::string target, Leftovers leftovers = Leftovers::OfTarget);
    // Removes the temporary unless it took the target's place.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Removes the leftovers of earlier saves (RemoveLeftovers of the target,
    // or RemoveEveryLeftover with Leftovers::InFolder) and creates the
    // temporary with `mode` (as open(2) takes it), locked.
    // Returns 0, or the errno of the step that failed.
    int Create(mode_t mode);
    // Where the contents go; -1 before Create.
    int Descriptor() const { return writer_; }
    const std::string& TemporaryName() const { return temporary_; }
    // The object's own descriptor of the target's folder.
    int Folder() const { return folder_; }
    // Closes the file (reporting what close reports) and renames it over the
    // target while it is still locked. Returns 0, or the errno of the step
    // that failed; the target is then as it was and the temporary is gone.
    int Replace();
    // The same, over `name` in the folder instead of the target.
    int Replace(const std::string& name);
    // Closes the file as Replace does and gives it `name` (the target or any
    // other name in the folder) only where no file has that name: the claim
    // and the move are one step (a rename that never replaces, else a link
    // then the temporary's removal), so of two saves that claim one name at
    // once, one gets it and the other EEXIST. On EEXIST the temporary stays,
    // still locked, for another name or a Replace; on any other failure it is
    // gone, as with Replace.
    int PlaceAsNew(const std::string& name);

private:
    void CloseAll();
    int CloseWriter();
    void Discard();
    // The file stands under its name: nothing is left to discard.
    void Placed();

    int folder_ = -1;
    std::string target_;
    Leftovers leftovers_;
    std::string temporary_;
    int writer_ = -1;  // the descriptor handed out for the contents
    int holder_ = -1;  // the descriptor that holds the lock until the rename
    int closeError_ = 0;  // what closing the writer reported
    bool replaced_ = false;
};

// The temporary name of `target` for a folder whose names may be `nameMax`
// bytes long, with `random` as its unique part.
std::string TemporaryNameOf(std::string_view target, std::size_t nameMax, std::uint64_t random);
// True when `name` is one of the names TemporaryNameOf gives `target`, or
// "<target>.tmp.<digits>.<digits>", the name earlier versions gave.
bool IsTemporaryOf(std::string_view name, std::string_view target, std::size_t nameMax);
// Removes from the folder every temporary of `target` that is a plain file
// and that no save holds locked. Nothing here fails: a leftover that cannot
// be looked at, locked or removed stays, and so does every other file.
void RemoveLeftovers(int folder, std::string_view target);
// True when `name` is a temporary of some target: a name that ends in what
// TemporaryNameOf or the earlier versions put after a target.
bool IsTemporary(std::string_view name);
// RemoveLeftovers for every target at once: removes every temporary in the
// folder that is a plain file and that no save holds locked.
void RemoveEveryLeftover(int folder);

}  // namespace rtl
