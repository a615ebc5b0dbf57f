// Drawing helpers shared by the two report components.
#include "platform/reports/DrawHelpers.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/reports/PreparedPages.h"

namespace reports::detail {

namespace {

// A level or upright line in user space, from its start to its end.
struct Rule {
    double x0, y0, x1, y1;
};

// What the rules were stroked with.
struct RulePen {
    // Holds a reference of its own, so the stored source outlives later changes to cr's source.
    std::shared_ptr<cairo_pattern_t> source;
    double width = 0;
    std::vector<double> dashes;
    double dashOffset = 0;
};

// The rules of cr's path: each a move and one line, level or upright.
// False for any other path.
bool RulesOf(cairo_t* cr, std::vector<Rule>& rules) {
    cairo_path_t* path = cairo_copy_path(cr);
    bool onlyRules = path->status == CAIRO_STATUS_SUCCESS && path->num_data > 0;
    // Each element's header length counts the header plus its points, so move[1] and line[1] are
    // the points themselves.
    for (int i = 0; onlyRules && i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t* move = &path->data[i];
        const int next = i + move->header.length;
        if (move->header.type != CAIRO_PATH_MOVE_TO || next >= path->num_data ||
            path->data[next].header.type != CAIRO_PATH_LINE_TO) {
            onlyRules = false;
            break;
        }
        const cairo_path_data_t* line = &path->data[next];
        const Rule rule{move[1].point.x, move[1].point.y, line[1].point.x, line[1].point.y};
        // A rule whose ends differ in both x and y is slanted, and that ends the whole test. A
        // zero-length rule passes as both level and upright.
        if (rule.x0 != rule.x1 && rule.y0 != rule.y1) onlyRules = false;
        else rules.push_back(rule);
        i = next;
    }
    cairo_path_destroy(path);
    return onlyRules;
}

RulePen PenOf(cairo_t* cr) {
    RulePen pen;
    pen.source.reset(cairo_pattern_reference(cairo_get_source(cr)), cairo_pattern_destroy);
    pen.width = cairo_get_line_width(cr);
    pen.dashes.resize(static_cast<size_t>(cairo_get_dash_count(cr)));
    cairo_get_dash(cr, pen.dashes.data(), &pen.dashOffset);
    return pen;
}

// Rounds to the nearest whole device pixel, with halves going up: 9.5 gives 10 and 9.49 gives 9.
double ToPixelEdge(double device) { return std::floor(device + 0.5); }

// The rules onto pixels, cr at the matrix they were drawn at.
void DrawRulePixels(cairo_t* cr, const RulePen& pen, const std::vector<Rule>& rules) {
    cairo_save(cr);
    cairo_set_source(cr, pen.source.get());
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_new_path(cr);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Any rotation or shear in the matrix leaves the rule as cr would stroke it.
    if (m.xy != 0 || m.yx != 0) {
        // Turned, the rules run across the pixels: as drawn.
        cairo_set_line_width(cr, pen.width);
        cairo_set_dash(cr, pen.dashes.data(), static_cast<int>(pen.dashes.size()), pen.dashOffset);
        for (const Rule& r : rules) {
            cairo_move_to(cr, r.x0, r.y0);
            cairo_line_to(cr, r.x1, r.y1);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
        return;
    }
    // From here on, coordinates are device pixels; the rule's ends are transformed by hand with m.
    cairo_identity_matrix(cr);
    for (const Rule& r : rules) {
        if (r.x0 == r.x1 && r.y0 == r.y1) continue;  // butt ends draw nothing of it
        const bool level = r.y0 == r.y1;
        double ax = r.x0, ay = r.y0, bx = r.x1, by = r.y1;
        cairo_matrix_transform_point(&m, &ax, &ay);
        cairo_matrix_transform_point(&m, &bx, &by);
        const double across = std::abs(level ? m.yy : m.xx), along = std::abs(level ? m.xx : m.yy);
        const double middle = level ? ay : ax, half = pen.width * across / 2;
        // For example, a level rule at device y 10.3 with width 1 and yy 1.333 has half 0.667, so
        // from = 10 and to = 11, one row. With width 0.1, to rounds to 10 and is raised to 11.
        const double from = ToPixelEdge(middle - half), to = std::max(ToPixelEdge(middle + half), from + 1);
        const double start = ToPixelEdge(level ? ax : ay), towards = level ? bx - ax : by - ay;
        double end = ToPixelEdge(level ? bx : by);
        // A rule shorter than half a pixel still covers one pixel, in the direction it was drawn.
        if (end == start) end = start + (towards < 0 ? -1 : 1);
        if (pen.dashes.empty()) {
            const double low = std::min(start, end), length = std::abs(end - start);
            if (level) cairo_rectangle(cr, low, from, length, to - from);
            else cairo_rectangle(cr, from, low, to - from, length);
            continue;
        }
        // Dashed: the dashes run along the rule from its start, as drawn.
        std::vector<double> dashes = pen.dashes;
        // Dash lengths and offset are scaled by the matrix along the rule, so they keep their
        // drawn length in pixels.
        for (double& d : dashes) d *= along;
        cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), pen.dashOffset * along);
        cairo_set_line_width(cr, to - from);
        const double centre = (from + to) / 2;
        if (level) {
            cairo_move_to(cr, start, centre);
            cairo_line_to(cr, end, centre);
        } else {
            cairo_move_to(cr, centre, start);
            cairo_line_to(cr, centre, end);
        }
        cairo_stroke(cr);
    }
    // The undashed rules were gathered as rectangles on one path and are filled together here.
    if (pen.dashes.empty()) cairo_fill(cr);
    cairo_restore(cr);
}

// What a page keeps of its rules for its pictures.
class KeptRules : public text::TKeptText {
public:
    KeptRules(RulePen pen, std::vector<Rule> rules) : pen_(std::move(pen)), rules_(std::move(rules)) {}
    // Redraws the stored rules in pixel form, with the page's cr at the matrix they were drawn at.
    void Draw(cairo_t* cr) const override { DrawRulePixels(cr, pen_, rules_); }

private:
    RulePen pen_;
    std::vector<Rule> rules_;
};

}  // namespace

void StrokeRules(cairo_t* cr) {
    std::vector<Rule> rules;
    // Round or square caps, a zero width or any path that is not all rules falls back to a plain
    // stroke.
    if (cairo_get_line_cap(cr) != CAIRO_LINE_CAP_BUTT || cairo_get_line_width(cr) <= 0 || !RulesOf(cr, rules)) {
        cairo_stroke(cr);
        return;
    }
    RulePen pen = PenOf(cr);
    // On a raster target only the pixel form is drawn, and the path is cleared as a stroke would
    // clear it.
    if (text::IsRasterSurface(cairo_get_group_target(cr))) {
        cairo_new_path(cr);
        DrawRulePixels(cr, pen, rules);
        return;
    }
    // The first callback strokes the rules as drawn, for the PDF. The second builds the kept pixel
    // form for the page's pictures, taking pen and rules by move.
    const bool page = DrawPageText(
        cr, [](cairo_t* c) { cairo_stroke(c); },
        [&](cairo_t*) { return std::make_unique<KeptRules>(std::move(pen), std::move(rules)); });
    // When DrawPageText reports false, the path is stroked plainly instead.
    if (!page) cairo_stroke(cr);
}

void DrawPicture(cairo_t* cr, cairo_surface_t* picture, double x, double y, double w, double h, bool stretch,
                 bool center, bool keepAspect) {
    if (!picture) return;
    double pw = cairo_image_surface_get_width(picture), ph = cairo_image_surface_get_height(picture);
    if (pw <= 0 || ph <= 0) return;
    // Without stretch, each picture pixel takes PxToPt(1) points.
    double sx = PxToPt(1), sy = PxToPt(1);  // one picture pixel is one screen pixel
    if (stretch) {
        sx = w / pw;
        sy = h / ph;
        // For example, a 400 by 100 pixel picture in a 200 by 100 box gives sx 0.5 and sy 1, both
        // become 0.5, and the picture is drawn 50 high and moved down 25.
        if (keepAspect) sx = sy = std::min(sx, sy);
    }
    double dx = x, dy = y;
    if (center || (stretch && keepAspect)) {
        dx = x + (w - pw * sx) / 2;
        dy = y + (h - ph * sy) / 2;
    }
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // The clip cuts off whatever of the picture falls outside the box, as an unstretched large
    // picture does.
    cairo_clip(cr);
    cairo_translate(cr, dx, dy);
    cairo_scale(cr, sx, sy);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace reports::detail
