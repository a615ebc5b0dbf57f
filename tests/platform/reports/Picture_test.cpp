// Pictures from file bytes: the forms company logos and slip layouts hold.
#include "platform/reports/TPicture.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

#include "platform/reports/PictureBounds.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/reports/PictureSamples.h"
#include "tests/support/TempFolder.h"

namespace {

void Put32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = char((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& s, size_t at, uint16_t v) {
    s[at] = char(v & 0xFF);
    s[at + 1] = char(v >> 8);
}

// A bottom-up 24-bit bitmap of 2 x 2: bottom row blue, red; top row white, black.
std::string Bitmap24() {
    std::string b(54 + 16, '\0');
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, uint32_t(b.size()));
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, 2);
    Put32(b, 22, 2);
    Put16(b, 26, 1);
    Put16(b, 28, 24);
    const unsigned char rows[16] = {255, 0, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0};
    for (int i = 0; i < 16; ++i) b[54 + i] = char(rows[i]);
    return b;
}

uint32_t Pixel(const reports::TPicture& p, int x, int y) {
    unsigned char* data = cairo_image_surface_get_data(p.Surface());
    int stride = cairo_image_surface_get_stride(p.Surface());
    return reinterpret_cast<uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
}

TEST(Picture, ReadsABottomUpBitmap) {
    reports::TPicture p;
    p.LoadFromBytes(Bitmap24());
    ASSERT_EQ(p.Width(), 2);
    ASSERT_EQ(p.Height(), 2);
    EXPECT_EQ(Pixel(p, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(Pixel(p, 1, 0), 0x000000u);
    EXPECT_EQ(Pixel(p, 0, 1), 0x0000FFu);
    EXPECT_EQ(Pixel(p, 1, 1), 0xFF0000u);
}

TEST(Picture, BadBytesAreRefusedAndLeaveThePictureAsItWas) {
    reports::TPicture p;
    p.LoadFromBytes(Bitmap24());
    std::string truncated = Bitmap24().substr(0, 60);
    const std::string bad[] = {"", "not a picture", truncated, std::string("\x89PNG\r\n\x1a\n broken", 15),
                               std::string("\xFF\xD8\xFF\xE0 broken", 11)};
    for (const std::string& bytes : bad) {
        EXPECT_THROW(p.LoadFromBytes(bytes), rtl::Exception) << bytes.size();
        EXPECT_EQ(p.Width(), 2) << bytes.size();
    }
}

TEST(Picture, CopiesShareTheSurface) {
    reports::TPicture a;
    a.LoadFromBytes(Bitmap24());
    reports::TPicture b = a;
    EXPECT_EQ(a.Surface(), b.Surface());
    a.Clear();
    EXPECT_TRUE(a.Empty());
    EXPECT_EQ(b.Width(), 2);
}

struct Sample {
    const char* name;
    std::string bytes;
};

// Files whose few bytes declare more pixels than a picture may have: each
// would have the decoder ask for hundreds of megabytes or more.
std::vector<Sample> ForgedSizes() {
    return {
        {"baseline JPEG of 20000 x 20000", samples::HugeJpeg(20000, 20000, false)},
        {"progressive JPEG of 20000 x 20000", samples::HugeJpeg(20000, 20000, true)},
        {"JPEG of 5000 x 5000", samples::HugeJpeg(5000, 5000, false)},
        {"JPEG of 40000 x 1", samples::HugeJpeg(40000, 1, false)},
        {"PNG of 20000 x 20000", samples::HugePng(20000, 20000)},
        {"PNG of 5000 x 5000", samples::HugePng(5000, 5000)},
        {"1-bit bitmap of 8192 x 8192", samples::HugeBmp(8192, 8192)},
        {"1-bit bitmap of 4097 x 4096", samples::HugeBmp(4097, 4096)},
    };
}

// The refusal names the size (the bitmap reader in its own words), not a
// lack of memory.
bool RefusedForItsSize(const std::string& what) {
    return what.find("is not a size a picture may have") != std::string::npos ||
           what.find("Bitmap inválido: tamanho") != std::string::npos;
}

TEST(Picture, ForgedSizesAreRefusedBeforeDecoding) {
    for (const Sample& sample : ForgedSizes()) {
        SCOPED_TRACE(sample.name);
        reports::TPicture p;
        try {
            p.LoadFromBytes(sample.bytes);
            ADD_FAILURE() << "loaded " << p.Width() << " x " << p.Height();
        } catch (const reports::EPictureInvalid& e) {
            EXPECT_TRUE(RefusedForItsSize(e.what())) << e.what();
        }
        EXPECT_TRUE(p.Empty());
    }
}

// The bound is on the pixels, so a picture of exactly that many still loads.
TEST(Picture, APictureOfTheMostPixelsLoads) {
    reports::TPicture p;
    p.LoadFromBytes(samples::HugeBmp(4096, 4096));
    EXPECT_EQ(int64_t{p.Width()} * p.Height(), reports::kMaxPicturePixels);
}

TEST(Picture, CutShortOrCorruptDataIsRefused) {
    const std::string jpeg = samples::Jpeg(64, 64);
    const std::string progressive = samples::Jpeg(64, 64, true);
    const std::string png = samples::Png(64, 64);
    const std::string pixels = samples::PngPixelData(png);
    // The good ones load, so what fails below is what was done to them.
    for (const std::string* good : {&jpeg, &progressive, &png}) {
        reports::TPicture p;
        p.LoadFromBytes(*good);
        EXPECT_EQ(p.Width(), 64);
    }
    const Sample bad[] = {
        {"JPEG cut in half", jpeg.substr(0, jpeg.size() / 2)},
        {"JPEG without its end marker", jpeg.substr(0, jpeg.size() - 2)},
        {"progressive JPEG cut in half", progressive.substr(0, progressive.size() / 2)},
        {"PNG cut in half", png.substr(0, png.size() / 2)},
        {"PNG with a wrong checksum", samples::PngWithBadCrc(png)},
        {"PNG whose pixel data stops early", samples::PngWithPixelData(png, pixels.substr(0, pixels.size() / 2))},
        {"bitmap cut short", samples::Bmp24(8, 8).substr(0, 100)},
    };
    for (const Sample& sample : bad) {
        SCOPED_TRACE(sample.name);
        reports::TPicture p;
        EXPECT_THROW(p.LoadFromBytes(sample.bytes), reports::EPictureInvalid);
        EXPECT_TRUE(p.Empty());
    }
}

// What the helper program printed and how it ended.
struct HelperRun {
    int status = 0;
    std::string output;
};

HelperRun LoadUnderMemoryLimit(const std::string& bytes, int megabytes) {
    testsupport::TempFolder folder("kelvo-picture");
    const std::string file = folder.File("picture");
    std::ofstream(file, std::ios::binary) << bytes;
    int out[2];
    if (pipe(out) != 0) return {-1, "pipe failed"};
    const std::string limit = std::to_string(megabytes);
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(KELVO_PICTURE_LOAD_HELPER, KELVO_PICTURE_LOAD_HELPER, file.c_str(), limit.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    HelperRun run;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    waitpid(child, &run.status, 0);
    return run;
}

// Under a limit of half a gigabyte, as on a small machine, each forged
// picture ends in the refusal and never in a signal (the decoder once wrote
// into a surface cairo could not make).
TEST(Picture, ForgedPicturesUnderAMemoryLimitGiveAnErrorNotASignal) {
    constexpr int kLimitMegabytes = 512;
    const HelperRun good = LoadUnderMemoryLimit(samples::Jpeg(40, 30), kLimitMegabytes);
    ASSERT_TRUE(WIFEXITED(good.status) && WEXITSTATUS(good.status) == 0) << good.status << " " << good.output;
    EXPECT_EQ(good.output, "loaded 40 x 30\n");
    for (const Sample& sample : ForgedSizes()) {
        SCOPED_TRACE(sample.name);
        const HelperRun run = LoadUnderMemoryLimit(sample.bytes, kLimitMegabytes);
        ASSERT_FALSE(WIFSIGNALED(run.status)) << "signal " << WTERMSIG(run.status);
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 3) << run.status << " " << run.output;
        EXPECT_EQ(run.output.rfind("The picture is not valid: ", 0), 0u) << run.output;
        EXPECT_TRUE(RefusedForItsSize(run.output)) << run.output;
    }
}

}  // namespace
