// A Pango layout kept as what lays it out again rather than laid out: its
// settings (shared by every layout kept with the same ones) and its text. A
// prepared page keeps its texts so for its pictures (DrawPageText): laid
// out, a text holds its lines and glyphs, which only a picture of the page
// needs, and only while it is drawn. The page being drawn holds on to the
// layouts it drew as well (Hold), so that the pictures made of it right
// after (a slip's picture, the first page of a preview) do not lay the same
// texts out a second time.
//
//   text::TKeptLayout kept(layout);
//   ...
//   PangoLayout* again = kept.LaidOut();  // the same lines, the same glyphs
#pragma once

#include <pango/pango.h>

#include <memory>
#include <string>

namespace text {

class TKeptLayout {
public:
    // What lays `layout` out again as it stands now.
    explicit TKeptLayout(PangoLayout* layout);
    ~TKeptLayout();
    TKeptLayout(const TKeptLayout&) = delete;
    TKeptLayout& operator=(const TKeptLayout&) = delete;
    // The same, shared with the layout kept so last when that one has the
    // same settings and text (the lines of one layout, drawn one after the
    // other, keep its text once).
    static std::shared_ptr<const TKeptLayout> Shared(PangoLayout* layout);
    // The layout laid out again: the same settings and text in the same
    // Pango context, so the same lines and glyphs. It is the caller's until
    // the next LaidOut or Release; asked again for the same settings and
    // text, it is the same one (a page's lines of one layout are laid out
    // once). While the layout held (Hold) is unchanged since, it is that
    // one, laid out already.
    PangoLayout* LaidOut() const;
    // Holds on to `layout`, the one this was kept from, as it stands now:
    // LaidOut gives it back for as long as nothing changes it (Pango's
    // serial number of the layout tells), and lays the text out again once
    // something has. LetGo drops it.
    void Hold(PangoLayout* layout) const;
    void LetGo() const;
    // Layouts laid out again so far in this process (how tests see that the
    // pictures of the page being drawn lay out nothing again).
    static long LaidOutAgain();
    // The index of a line in its layout, as pango_layout_get_line_readonly
    // takes it (-1: not one of its lines).
    static int IndexOf(PangoLayoutLine* line);
    // Lets go of the layout laid out last and of the settings kept for the
    // next layouts (what kept layouts hold stays theirs).
    static void Release();

    // A layout's settings: a copy of it without its text.
    struct Settings;

private:
    bool Keeps(PangoLayout* layout) const;
    std::shared_ptr<const Settings> settings_;
    std::string text_;
    mutable PangoLayout* held_ = nullptr;  // a reference of its own
    mutable guint heldSerial_ = 0;
};

}  // namespace text
