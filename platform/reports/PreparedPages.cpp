// Recorded pages and their PDF and PNG renderings.
#include "platform/reports/PreparedPages.h"

#include <cairo-pdf.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <fstream>

#include "platform/reports/TextLayout.h"
#include "platform/rtl/Exceptions.h"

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

// Vector surfaces keep what was recorded; everything else is pixels.
bool IsRaster(cairo_surface_t* surface) {
    switch (cairo_surface_get_type(surface)) {
    case CAIRO_SURFACE_TYPE_PDF:
    case CAIRO_SURFACE_TYPE_PS:
    case CAIRO_SURFACE_TYPE_SVG:
    case CAIRO_SURFACE_TYPE_SCRIPT:
    case CAIRO_SURFACE_TYPE_RECORDING: return false;
    default: return true;
    }
}

void CheckSurface(cairo_surface_t* surface, const char* what) {
    cairo_status_t status = cairo_surface_status(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw rtl::Exception(std::string("Cannot make ") + what + ": " + cairo_status_to_string(status));
}

std::atomic<int>& AlivePages() {
    static std::atomic<int> alive{0};
    return alive;
}

}  // namespace

TPreparedPage::TPreparedPage(double widthPt, double heightPt)
    : widthPt_(widthPt), heightPt_(heightPt) {
    cairo_rectangle_t extents{0, 0, widthPt, heightPt};
    recording_ = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    ++AlivePages();
}

TPreparedPage::~TPreparedPage() {
    cairo_surface_destroy(recording_);
    --AlivePages();
}

int TPreparedPage::Alive() { return AlivePages(); }

cairo_t* TPreparedPage::Draw() const { return cairo_create(recording_); }

void TPreparedPage::Replay(cairo_t* cr) const {
    cairo_save(cr);
    cairo_set_source_surface(cr, recording_, 0, 0);
    cairo_rectangle(cr, 0, 0, widthPt_, heightPt_);
    cairo_fill(cr);
    cairo_restore(cr);
    const RasterDrawings* drawings = RasterDrawingsOf(recording_);
    if (drawings == nullptr || !IsRaster(cairo_get_group_target(cr))) return;
    for (const RasterDrawings::Entry& entry : drawings->entries) {
        cairo_save(cr);
        cairo_transform(cr, &entry.matrix);
        entry.draw(cr);
        cairo_restore(cr);
    }
}

void AddRasterDrawing(cairo_t* cr, TRasterDrawing drawing) {
    cairo_surface_t* page = cairo_get_target(cr);
    if (cairo_surface_get_type(page) != CAIRO_SURFACE_TYPE_RECORDING) return;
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
        pdf_ = cairo_pdf_surface_create_for_stream(Write, this, page.WidthPt(), page.HeightPt());
        CheckSurface(pdf_, "the PDF document");
        cairo_pdf_surface_set_metadata(pdf_, CAIRO_PDF_METADATA_CREATOR, "Kelvo");
        cr_ = cairo_create(pdf_);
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
    EnsureFontCachesReleasedAtExit();
    Flush();
    ++prepared_;
    if (!writer_ && keepLimit_ > 0 && static_cast<int>(pages_.size()) >= keepLimit_) {
        // Past the limit: the page is drawn and let go.
        TPreparedPage dropped(widthPt, heightPt);
        return dropped.Draw();
    }
    pages_.push_back(std::make_unique<TPreparedPage>(widthPt, heightPt));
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
