// Pango layouts kept as their settings and text, laid out again when asked.
#include "platform/reports/KeptLayout.h"

#include <algorithm>
#include <vector>

namespace reports {

struct TKeptLayout::Settings {
    PangoLayout* model;  // a copy of the layout, without its text
    bool tabs;

    explicit Settings(PangoLayout* layout) : model(pango_layout_copy(layout)) {
        pango_layout_set_text(model, "", 0);
        PangoTabArray* array = pango_layout_get_tabs(model);
        tabs = array != nullptr;
        if (array) pango_tab_array_free(array);
    }
    ~Settings() { g_object_unref(model); }
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Whether the layout is set up as the model: everything a layout can be
    // set to but its text. Layouts with tab stops are never taken as the
    // same (no report sets them).
    bool Fit(PangoLayout* layout) const {
        PangoLayout* m = model;
        if (pango_layout_get_context(layout) != pango_layout_get_context(m) ||
            pango_layout_get_width(layout) != pango_layout_get_width(m) ||
            pango_layout_get_height(layout) != pango_layout_get_height(m) ||
            pango_layout_get_wrap(layout) != pango_layout_get_wrap(m) ||
            pango_layout_get_ellipsize(layout) != pango_layout_get_ellipsize(m) ||
            pango_layout_get_alignment(layout) != pango_layout_get_alignment(m) ||
            pango_layout_get_indent(layout) != pango_layout_get_indent(m) ||
            pango_layout_get_spacing(layout) != pango_layout_get_spacing(m) ||
            pango_layout_get_line_spacing(layout) != pango_layout_get_line_spacing(m) ||
            pango_layout_get_justify(layout) != pango_layout_get_justify(m) ||
            pango_layout_get_justify_last_line(layout) != pango_layout_get_justify_last_line(m) ||
            pango_layout_get_auto_dir(layout) != pango_layout_get_auto_dir(m) ||
            pango_layout_get_single_paragraph_mode(layout) != pango_layout_get_single_paragraph_mode(m))
            return false;
        const PangoFontDescription* font = pango_layout_get_font_description(layout);
        const PangoFontDescription* modelFont = pango_layout_get_font_description(m);
        if ((font == nullptr) != (modelFont == nullptr) ||
            (font && (pango_font_description_get_set_fields(font) != pango_font_description_get_set_fields(modelFont) ||
                      !pango_font_description_equal(font, modelFont))))
            return false;
        PangoAttrList* attributes = pango_layout_get_attributes(layout);
        PangoAttrList* modelAttributes = pango_layout_get_attributes(m);
        if ((attributes == nullptr) != (modelAttributes == nullptr) ||
            (attributes && !pango_attr_list_equal(attributes, modelAttributes)))
            return false;
        if (tabs) return false;
        PangoTabArray* array = pango_layout_get_tabs(layout);
        if (array) pango_tab_array_free(array);
        return array == nullptr;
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

// Made once and never destroyed: Release empties it (it runs at unload and
// at exit, before the font caches are reset).
Store& Kept() {
    static auto* store = new Store();
    return *store;
}

std::shared_ptr<const TKeptLayout::Settings> SettingsOf(PangoLayout* layout) {
    auto& settings = Kept().settings;
    auto found = std::find_if(settings.begin(), settings.end(),
                              [&](const std::shared_ptr<const TKeptLayout::Settings>& s) { return s->Fit(layout); });
    if (found != settings.end()) {
        std::rotate(settings.begin(), found, found + 1);
    } else {
        if (settings.size() >= kKeptSettings) settings.pop_back();
        settings.insert(settings.begin(), std::make_shared<const TKeptLayout::Settings>(layout));
    }
    return settings.front();
}

}  // namespace

TKeptLayout::TKeptLayout(PangoLayout* layout)
    : settings_(SettingsOf(layout)), text_(pango_layout_get_text(layout)) {}

bool TKeptLayout::Keeps(PangoLayout* layout) const {
    return text_ == pango_layout_get_text(layout) && settings_->Fit(layout);
}

std::shared_ptr<const TKeptLayout> TKeptLayout::Shared(PangoLayout* layout) {
    Store& store = Kept();
    if (std::shared_ptr<const TKeptLayout> last = store.shared.lock(); last && last->Keeps(layout)) return last;
    auto kept = std::make_shared<const TKeptLayout>(layout);
    store.shared = kept;
    return kept;
}

PangoLayout* TKeptLayout::LaidOut() const {
    Store& store = Kept();
    if (store.laidOut && store.laidOutSettings == settings_ && store.laidOutText == text_) return store.laidOut;
    if (store.laidOut) g_object_unref(store.laidOut);
    store.laidOut = pango_layout_copy(settings_->model);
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
    Store& store = Kept();
    store.settings.clear();
    store.shared.reset();
    if (store.laidOut) g_object_unref(store.laidOut);
    store.laidOut = nullptr;
    store.laidOutSettings.reset();
    store.laidOutText.clear();
}

}  // namespace reports
