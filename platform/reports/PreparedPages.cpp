// Recorded pages and their PDF and PNG renderings.
#include "platform/reports/PreparedPages.h"

#include <cairo-pdf.h>
#include <cairo-tee.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>

#include "platform/rtl/Exceptions.h"
#include "platform/text/TextLayout.h"

namespace reports {

namespace {

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The raster drawings of a page, held by its recording surface.
struct RasterDrawings {
    struct Entry {
        cairo_matrix_t matrix;
        TRasterDrawing draw;
    };
    std::vector<Entry> entries;
};
const cairo_user_data_key_t kRasterDrawingsKey{};

const RasterDrawings* RasterDrawingsOf(cairo_surface_t* recording) {
    return static_cast<const RasterDrawings*>(cairo_surface_get_user_data(recording, &kRasterDrawingsKey));
}

}  // namespace

namespace {

void CheckSurface(cairo_surface_t* surface, const char* what) {
    cairo_status_t status = cairo_surface_status(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw rtl::Exception(std::string("Cannot make ") + what + ": " + cairo_status_to_string(status));
}

std::atomic<int>& AlivePages() {
    static std::atomic<int> alive{0};
    return alive;
}

const cairo_user_data_key_t kRasterSideKey{};

cairo_surface_t* NewRecording(double widthPt, double heightPt) {
    cairo_rectangle_t extents{0, 0, widthPt, heightPt};
    return cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
}

// Replays a recording onto cr through a copy of no more than its ink (on
// whole pixels, so no edge of the copy cuts into it): cairo replays a
// recording onto pixels through a copy as large as what it is asked to
// fill, and a page's raster side is many short recordings.
void ReplayInk(cairo_t* cr, cairo_surface_t* recording) {
    double x = 0, y = 0, w = 0, h = 0;
    cairo_recording_surface_ink_extents(recording, &x, &y, &w, &h);
    if (w <= 0 || h <= 0) return;
    double left = std::numeric_limits<double>::infinity(), top = left, right = -left, bottom = -left;
    for (double cx : {x, x + w})
        for (double cy : {y, y + h}) {
            double dx = cx, dy = cy;
            cairo_user_to_device(cr, &dx, &dy);
            left = std::min(left, dx);
            right = std::max(right, dx);
            top = std::min(top, dy);
            bottom = std::max(bottom, dy);
        }
    cairo_save(cr);
    cairo_set_source_surface(cr, recording, 0, 0);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, std::floor(left), std::floor(top), std::ceil(right) - std::floor(left),
                    std::ceil(bottom) - std::floor(top));
    cairo_fill(cr);
    cairo_restore(cr);
}

// A stretch of drawing carries this mark until something draws on it: cairo
// discards a surface's MIME data when it is drawn on (as
// cairo_surface_set_mime_data says), which tells an empty stretch without
// replaying it.
constexpr const char* kNothingDrawn = "application/x-kelvo-nothing-drawn";
const unsigned char kMark = 0;

bool DrewNothing(cairo_surface_t* stretch) {
    const unsigned char* data = nullptr;
    unsigned long length = 0;
    cairo_surface_get_mime_data(stretch, kNothingDrawn, &data, &length);
    return data != nullptr;
}

}  // namespace

// The page as raster surfaces are given it: its drawing cut at each text
// into recordings of their own, with what is kept of the texts between them.
struct TPreparedPage::RasterSide {
    struct Part {
        cairo_surface_t* drawing = nullptr;         // a stretch of drawing, or
        std::unique_ptr<text::TKeptText> text;      // a text, at its matrix
        uint32_t matrix = 0;
    };
    double widthPt, heightPt;
    std::vector<Part> parts;
    // The texts' matrices, each kept once for the texts after it that have
    // the same (most of a page's texts are drawn at one).
    std::vector<cairo_matrix_t> matrices;
    cairo_surface_t* latest = nullptr;  // the last part's drawing, which the tee feeds

    // The page being drawn: the one whose texts hold what they were drawn
    // from (TKeptText::LetGo), so that its pictures lay nothing out again.
    // Texts are drawn on the user-interface thread only.
    static inline RasterSide* beingDrawn = nullptr;
    // Makes this the page being drawn; the one before lets go.
    void BeingDrawn() {
        if (beingDrawn == this) return;
        if (beingDrawn)
            for (Part& part : beingDrawn->parts)
                if (part.text) part.text->LetGo();
        beingDrawn = this;
    }

    RasterSide(double w, double h) : widthPt(w), heightPt(h) { Open(); }
    ~RasterSide() {
        if (beingDrawn == this) beingDrawn = nullptr;
        for (Part& part : parts)
            if (part.drawing) cairo_surface_destroy(part.drawing);
    }
    RasterSide(const RasterSide&) = delete;
    RasterSide& operator=(const RasterSide&) = delete;
    // A new stretch of drawing after the parts so far.
    void Open() {
        latest = NewRecording(widthPt, heightPt);
        cairo_surface_set_mime_data(latest, kNothingDrawn, &kMark, 1, nullptr, nullptr);
        Part part;
        part.drawing = latest;
        parts.push_back(std::move(part));
    }
};

TPreparedPage::TPreparedPage(double widthPt, double heightPt, bool pictures)
    : widthPt_(widthPt), heightPt_(heightPt) {
    // Texts drawn on a page with pictures reach it through the text room.
    static const bool pageTextSet = (text::SetPageText(&DrawPageText), true);
    (void)pageTextSet;
    recording_ = NewRecording(widthPt, heightPt);
    if (pictures) {
        tee_ = cairo_tee_surface_create(recording_);
        raster_ = new RasterSide(widthPt, heightPt);
        cairo_tee_surface_add(tee_, raster_->latest);
        if (cairo_surface_set_user_data(tee_, &kRasterSideKey, raster_,
                                        [](void* side) { delete static_cast<RasterSide*>(side); }) !=
            CAIRO_STATUS_SUCCESS) {
            delete raster_;
            cairo_surface_destroy(tee_);
            cairo_surface_destroy(recording_);
            throw rtl::Exception("Cannot make the page: out of memory");
        }
    }
    ++AlivePages();
}

TPreparedPage::~TPreparedPage() {
    if (tee_) cairo_surface_destroy(tee_);
    cairo_surface_destroy(recording_);
    --AlivePages();
}

int TPreparedPage::Alive() { return AlivePages(); }

cairo_t* TPreparedPage::Draw() const { return cairo_create(tee_ ? tee_ : recording_); }

void TPreparedPage::Replay(cairo_t* cr) const {
    const bool raster = text::IsRasterSurface(cairo_get_group_target(cr));
    if (raster && raster_) {
        for (const RasterSide::Part& part : raster_->parts) {
            if (part.drawing) {
                ReplayInk(cr, part.drawing);
                continue;
            }
            cairo_save(cr);
            cairo_transform(cr, &raster_->matrices[part.matrix]);
            part.text->Draw(cr);
            cairo_restore(cr);
        }
    } else {
        cairo_save(cr);
        cairo_set_source_surface(cr, recording_, 0, 0);
        cairo_rectangle(cr, 0, 0, widthPt_, heightPt_);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    const RasterDrawings* drawings = RasterDrawingsOf(recording_);
    if (drawings == nullptr || !raster) return;
    for (const RasterDrawings::Entry& entry : drawings->entries) {
        cairo_save(cr);
        cairo_transform(cr, &entry.matrix);
        entry.draw(cr);
        cairo_restore(cr);
    }
}

void AddRasterDrawing(cairo_t* cr, TRasterDrawing drawing) {
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_user_data(target, &kRasterSideKey) == nullptr) return;
    cairo_surface_t* page = cairo_tee_surface_index(target, 0);
    auto* drawings = static_cast<RasterDrawings*>(cairo_surface_get_user_data(page, &kRasterDrawingsKey));
    if (drawings == nullptr) {
        auto held = std::make_unique<RasterDrawings>();
        if (cairo_surface_set_user_data(page, &kRasterDrawingsKey, held.get(),
                                        [](void* p) { delete static_cast<RasterDrawings*>(p); }) !=
            CAIRO_STATUS_SUCCESS)
            throw rtl::Exception("Cannot keep a raster drawing on the page");
        drawings = held.release();
    }
    RasterDrawings::Entry entry;
    cairo_get_matrix(cr, &entry.matrix);
    entry.draw = std::move(drawing);
    drawings->entries.push_back(std::move(entry));
}

bool DrawPageText(cairo_t* cr, const std::function<void(cairo_t* cr)>& vector,
                  const std::function<std::unique_ptr<text::TKeptText>(cairo_t* cr)>& keep) {
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_get_group_target(cr) != target) return false;
    auto* side = static_cast<TPreparedPage::RasterSide*>(cairo_surface_get_user_data(target, &kRasterSideKey));
    if (side == nullptr) return false;
    // What makes the text's raster form is taken before the text moves the
    // current point. The text goes to the recording alone, then the raster
    // side keeps what was taken and a new stretch of drawing after it. A
    // stretch that drew nothing since the last text stays open after this
    // one instead: texts mostly follow texts, and a recording a text would
    // cost a listing's page hundreds of them.
    side->BeingDrawn();
    std::unique_ptr<text::TKeptText> kept = keep(cr);
    cairo_tee_surface_remove(target, side->latest);
    const bool stretchDrewNothing = DrewNothing(side->latest);
    struct Reopen {
        cairo_surface_t* tee;
        TPreparedPage::RasterSide* side;
        bool keepLatest;
        ~Reopen() {
            if (!keepLatest) side->Open();
            cairo_tee_surface_add(tee, side->latest);
        }
    } reopen{target, side, stretchDrewNothing};
    vector(cr);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    std::vector<cairo_matrix_t>& matrices = side->matrices;
    if (matrices.empty() || std::memcmp(&matrices.back(), &matrix, sizeof matrix) != 0) matrices.push_back(matrix);
    TPreparedPage::RasterSide::Part text;
    text.text = std::move(kept);
    text.matrix = static_cast<uint32_t>(matrices.size() - 1);
    if (stretchDrewNothing)
        side->parts.insert(side->parts.end() - 1, std::move(text));
    else
        side->parts.push_back(std::move(text));
    return true;
}

// --- the PDF writer

TPdfWriter::TPdfWriter(std::string path) : path_(std::move(path)) {}

TPdfWriter::TPdfWriter(std::string* bytes) : bytes_(bytes) {}

TPdfWriter::~TPdfWriter() {
    if (cr_) cairo_destroy(cr_);
    if (pdf_) {
        cairo_surface_finish(pdf_);
        cairo_surface_destroy(pdf_);
    }
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(partPath_.c_str());
    }
}

cairo_status_t TPdfWriter::Write(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<TPdfWriter*>(closure);
    if (self->bytes_) {
        self->bytes_->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    }
    while (length > 0) {
        ssize_t n = ::write(self->fd_, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            self->writeFailed_ = true;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        data += n;
        length -= static_cast<unsigned int>(n);
    }
    return CAIRO_STATUS_SUCCESS;
}

void TPdfWriter::Fail(const std::string& what) {
    if (!bytes_ && writeFailed_) throw rtl::Exception("Cannot write the file " + path_);
    throw rtl::Exception(what);
}

void TPdfWriter::WritePage(const TPreparedPage& page) {
    if (!pdf_) {
        if (!bytes_) {
            partPath_ = path_ + ".XXXXXX";
            fd_ = ::mkstemp(partPath_.data());
            if (fd_ < 0) throw rtl::Exception("Cannot write the file " + path_);
            // The mode a file made the ordinary way gets (mkstemp makes it private).
            mode_t mask = ::umask(0);
            ::umask(mask);
            ::fchmod(fd_, 0666 & ~mask);
        }
        hole_.emplace();
        pdf_ = cairo_pdf_surface_create_for_stream(Write, this, page.WidthPt(), page.HeightPt());
        firstWidthPt_ = page.WidthPt();
        firstHeightPt_ = page.HeightPt();
        CheckSurface(pdf_, "the PDF document");
        cairo_pdf_surface_set_metadata(pdf_, CAIRO_PDF_METADATA_CREATOR, "Kelvo");
        cr_ = cairo_create(pdf_);
    } else {
        hole_->Renew();
    }
    cairo_pdf_surface_set_size(pdf_, page.WidthPt(), page.HeightPt());
    page.Replay(cr_);
    cairo_show_page(cr_);
    ++pages_;
    if (cairo_surface_status(pdf_) != CAIRO_STATUS_SUCCESS)
        Fail(std::string("Cannot write the PDF document: ") + cairo_status_to_string(cairo_surface_status(pdf_)));
}

void TPdfWriter::Finish() {
    if (!pdf_) throw rtl::Exception("The report has no pages to write");
    cairo_destroy(cr_);
    cr_ = nullptr;
    cairo_surface_finish(pdf_);
    cairo_status_t status = cairo_surface_status(pdf_);
    cairo_surface_destroy(pdf_);
    pdf_ = nullptr;
    hole_.reset();
    if (status != CAIRO_STATUS_SUCCESS)
        Fail(std::string("Cannot write the PDF document: ") + cairo_status_to_string(status));
    if (bytes_) return;
    int fd = fd_;
    fd_ = -1;
    bool written = ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(partPath_.c_str(), path_.c_str()) != 0) {
        ::unlink(partPath_.c_str());
        throw rtl::Exception("Cannot write the file " + path_);
    }
}

// --- the pages

cairo_t* TPreparedPages::AddPage(double widthPt, double heightPt) {
    text::EnsureFontCachesReleasedAtExit();
    Flush();
    ++prepared_;
    if (!writer_ && keepLimit_ > 0 && static_cast<int>(pages_.size()) >= keepLimit_) {
        // Past the limit: the page is drawn and let go.
        TPreparedPage dropped(widthPt, heightPt, false);
        return dropped.Draw();
    }
    pages_.push_back(std::make_unique<TPreparedPage>(widthPt, heightPt, writer_ == nullptr));
    return pages_.back()->Draw();
}

void TPreparedPages::Flush() {
    if (!writer_ || pages_.empty()) return;
    std::unique_ptr<TPreparedPage> page = std::move(pages_.back());
    pages_.clear();
    writer_->WritePage(*page);
}

std::string TPreparedPages::RenderPdf() const {
    std::string bytes;
    TPdfWriter pdf(&bytes);
    for (const auto& page : pages_) pdf.WritePage(*page);
    pdf.Finish();
    return bytes;
}

void TPreparedPages::SaveToPdf(const std::string& path) const {
    TPdfWriter pdf(path);
    for (const auto& page : pages_) pdf.WritePage(*page);
    pdf.Finish();
}

std::string TPreparedPages::RenderPagePng(int index, double dpi) const {
    const TPreparedPage& page = Page(index);
    double scale = dpi / kPointsPerInch;
    int width = std::max(1, static_cast<int>(std::lround(page.WidthPt() * scale)));
    int height = std::max(1, static_cast<int>(std::lround(page.HeightPt() * scale)));
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    CheckSurface(image, "the page picture");
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    page.Replay(cr);
    cairo_destroy(cr);
    std::string png;
    cairo_status_t status = cairo_surface_write_to_png_stream(image, AppendBytes, &png);
    cairo_surface_destroy(image);
    if (status != CAIRO_STATUS_SUCCESS)
        throw rtl::Exception(std::string("Cannot encode the page picture: ") + cairo_status_to_string(status));
    return png;
}

void TPreparedPages::SavePagePng(int index, const std::string& path, double dpi) const {
    WriteFileBytes(path, RenderPagePng(index, dpi));
}

std::vector<std::string> TPreparedPages::SavePagePngs(const std::string& prefix, double dpi) const {
    std::vector<std::string> paths;
    for (int i = 0; i < Count(); ++i) {
        paths.push_back(prefix + "-" + std::to_string(i + 1) + ".png");
        SavePagePng(i, paths.back(), dpi);
    }
    return paths;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw rtl::Exception("Cannot write the file " + path);
}

}  // namespace reports
