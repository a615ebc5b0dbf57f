// Pango layouts kept as their settings and text, laid out again when asked.
#include "platform/text/KeptLayout.h"

#include <algorithm>
#include <vector>

namespace text {

namespace {

// Everything a layout can be set to but its text, its font description and
// its attributes: read once a layout, it tells most settings apart cheaply.
struct Plain {
    PangoContext* context;
    int width, height, indent, spacing;
    float lineSpacing;
    int wrap, ellipsize, alignment;
    bool justify, justifyLastLine, autoDir, singleParagraph;
    bool tabs;  // tab stops set: never taken as the same (no report sets them)
    bool operator==(const Plain&) const = default;

    explicit Plain(PangoLayout* layout)
        : context(pango_layout_get_context(layout)),
          width(pango_layout_get_width(layout)),
          height(pango_layout_get_height(layout)),
          indent(pango_layout_get_indent(layout)),
          spacing(pango_layout_get_spacing(layout)),
          lineSpacing(pango_layout_get_line_spacing(layout)),
          wrap(pango_layout_get_wrap(layout)),
          ellipsize(pango_layout_get_ellipsize(layout)),
          alignment(pango_layout_get_alignment(layout)),
          justify(pango_layout_get_justify(layout)),
          justifyLastLine(pango_layout_get_justify_last_line(layout)),
          autoDir(pango_layout_get_auto_dir(layout)),
          singleParagraph(pango_layout_get_single_paragraph_mode(layout)) {
        PangoTabArray* array = pango_layout_get_tabs(layout);
        tabs = array != nullptr;
        if (array) pango_tab_array_free(array);
    }
};

}  // namespace

struct TKeptLayout::Settings {
    PangoLayout* model;        // a copy of the layout, without its text
    Plain plain;               // the model's
    PangoAttrList* attributes;  // the layout's own, which layouts of its font share

    Settings(PangoLayout* layout, const Plain& plain)
        : model(pango_layout_copy(layout)), plain(plain), attributes(pango_layout_get_attributes(layout)) {
        pango_layout_set_text(model, "", 0);
        if (attributes) pango_attr_list_ref(attributes);
    }
    ~Settings() {
        g_object_unref(model);
        if (attributes) pango_attr_list_unref(attributes);
    }
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Whether a layout of these plain settings is set up as the model:
    // everything a layout can be set to but its text.
    bool Matches(PangoLayout* layout, const Plain& layoutPlain) const {
        if (plain.tabs || !(layoutPlain == plain)) return false;
        const PangoFontDescription* font = pango_layout_get_font_description(layout);
        const PangoFontDescription* modelFont = pango_layout_get_font_description(model);
        if ((font == nullptr) != (modelFont == nullptr) ||
            (font && (pango_font_description_get_set_fields(font) != pango_font_description_get_set_fields(modelFont) ||
                      !pango_font_description_equal(font, modelFont))))
            return false;
        PangoAttrList* layoutAttributes = pango_layout_get_attributes(layout);
        PangoAttrList* modelAttributes = pango_layout_get_attributes(model);
        return layoutAttributes == attributes ||
               (layoutAttributes && modelAttributes && pango_attr_list_equal(layoutAttributes, modelAttributes));
    }
};

namespace {

// Settings seen last are looked at first; a few are kept for the next
// layouts (a report prints in a handful of fonts), the least recently used
// let go first.
constexpr size_t kKeptSettings = 16;

struct Store {
    std::vector<std::shared_ptr<const TKeptLayout::Settings>> settings;  // most recently used first
    std::weak_ptr<const TKeptLayout> shared;                             // the layout Shared kept last
    // The layout laid out last, and of what.
    PangoLayout* laidOut = nullptr;
    std::shared_ptr<const TKeptLayout::Settings> laidOutSettings;
    std::string laidOutText;
};

// Made at the first layout kept and never destroyed: Release empties it (it
// runs at unload and at exit, before the font caches are reset) and makes
// none where there is none.
constinit Store* keptStore = nullptr;
Store& Kept() {
    if (!keptStore) keptStore = new Store();
    return *keptStore;
}

std::shared_ptr<const TKeptLayout::Settings> SettingsOf(PangoLayout* layout, const Plain& plain) {
    auto& settings = Kept().settings;
    auto found = std::find_if(settings.begin(), settings.end(), [&](const std::shared_ptr<const TKeptLayout::Settings>& s) {
        return s->Matches(layout, plain);
    });
    if (found != settings.end()) {
        std::rotate(settings.begin(), found, found + 1);
    } else {
        if (settings.size() >= kKeptSettings) settings.pop_back();
        settings.insert(settings.begin(), std::make_shared<const TKeptLayout::Settings>(layout, plain));
    }
    return settings.front();
}

}  // namespace

TKeptLayout::TKeptLayout(PangoLayout* layout)
    : settings_(SettingsOf(layout, Plain(layout))), text_(pango_layout_get_text(layout)) {}

TKeptLayout::~TKeptLayout() { LetGo(); }

void TKeptLayout::Hold(PangoLayout* layout) const {
    LetGo();
    held_ = static_cast<PangoLayout*>(g_object_ref(layout));
    heldSerial_ = pango_layout_get_serial(layout);
}

void TKeptLayout::LetGo() const {
    if (held_) g_object_unref(held_);
    held_ = nullptr;
}

namespace {
long laidOutAgain = 0;
}  // namespace

long TKeptLayout::LaidOutAgain() { return laidOutAgain; }

bool TKeptLayout::Keeps(PangoLayout* layout) const {
    return text_ == pango_layout_get_text(layout) && settings_->Matches(layout, Plain(layout));
}

std::shared_ptr<const TKeptLayout> TKeptLayout::Shared(PangoLayout* layout) {
    Store& store = Kept();
    if (std::shared_ptr<const TKeptLayout> last = store.shared.lock(); last && last->Keeps(layout)) return last;
    auto kept = std::make_shared<const TKeptLayout>(layout);
    store.shared = kept;
    return kept;
}

PangoLayout* TKeptLayout::LaidOut() const {
    // The serial changes with every setting and text set on the layout, and
    // with its context: unchanged, the layout still holds the lines drawn.
    if (held_ && pango_layout_get_serial(held_) == heldSerial_) return held_;
    Store& store = Kept();
    if (store.laidOut && store.laidOutSettings == settings_ && store.laidOutText == text_) return store.laidOut;
    if (store.laidOut) g_object_unref(store.laidOut);
    store.laidOut = pango_layout_copy(settings_->model);
    ++laidOutAgain;
    pango_layout_set_text(store.laidOut, text_.data(), static_cast<int>(text_.size()));
    store.laidOutSettings = settings_;
    store.laidOutText = text_;
    return store.laidOut;
}

int TKeptLayout::IndexOf(PangoLayoutLine* line) {
    int index = 0;
    for (GSList* l = pango_layout_get_lines_readonly(line->layout); l; l = l->next, ++index)
        if (l->data == line) return index;
    return -1;
}

void TKeptLayout::Release() {
    if (!keptStore) return;
    Store& store = *keptStore;
    store.settings.clear();
    store.shared.reset();
    if (store.laidOut) g_object_unref(store.laidOut);
    store.laidOut = nullptr;
    store.laidOutSettings.reset();
    store.laidOutText.clear();
}

}  // namespace text
