// The logo decoders: each stored format decodes; bytes that are not a picture
// of the format give the clear error, whatever they are.
#include <gtest/gtest.h>

#include <cairo-pdf.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/reports/BmpReader.h"
#include "boleto/layouts/SlipLogos.h"
#include "boleto/layouts/SlipPicture.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/reports/PictureSamples.h"

namespace boleto {
namespace {

using reports::BmpImage;
using reports::ReadBmp;

// Bmp assembles a whole BMP in memory: "BM", the rest of a 14-byte file header, then a 40-byte
// info header, so the pixel data always starts at byte 54 plus the palette's size. After that it
// appends the palette and rows exactly as given, without padding them. For example, a 2 x 2 24-bit
// picture has rows of 6 pixel bytes padded by the caller to 8, so 16 bytes in all and a file of 70
// bytes.
std::string Bmp(int width, int height, int bits, const std::string& palette, const std::string& rows) {
    std::string b = "BM";
    // Fields are little-endian, so put32(70) appends 0x46, 0, 0, 0.
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i)); };
    auto put16 = [&](uint32_t v) { b += static_cast<char>(v); b += static_cast<char>(v >> 8); };
    // The file size counts both headers, the palette and the rows.
    put32(static_cast<uint32_t>(54 + palette.size() + rows.size()));
    put32(0);
    // Offset of the pixel data from the start of the file.
    put32(static_cast<uint32_t>(54 + palette.size()));
    put32(40);
    put32(static_cast<uint32_t>(width));
    // A negative height is cast as it stands, so its two's complement bits reach the reader, and a
    // negative height means the rows are stored top-down.
    put32(static_cast<uint32_t>(height));
    // One plane, then the bits per pixel the caller asked for.
    put16(1);
    put16(static_cast<uint32_t>(bits));
    // Compression 0 (none), then the size of the pixel data, then two zero resolution fields.
    put32(0);
    put32(static_cast<uint32_t>(rows.size()));
    put32(0);
    put32(0);
    // Each palette entry takes 4 bytes (blue, green, red, reserved), so the colour count is the
    // byte count divided by 4.
    put32(static_cast<uint32_t>(palette.size() / 4));
    put32(0);
    return b + palette + rows;
}

// Bytes that must not decode, and the slip's own wording for each.
struct RefusedPicture {
    // Shown through SCOPED_TRACE, so a failure names the row.
    const char* name;
    SlipPictureFormat format;
    std::string bytes;
};

// Each row must throw rtl::Exception whose message starts with the slip's prefix naming
// "imgNomeBancoTeste". A decode that returns records "decoded". Any other exception type is not
// caught and fails the test.
void ExpectEachRefusedWithTheSlipsWording(const std::vector<RefusedPicture>& rows) {
    for (const RefusedPicture& r : rows) {
        SCOPED_TRACE(r.name);
        try {
            DecodeSlipPicture(r.bytes, r.format, "imgNomeBancoTeste");
            ADD_FAILURE() << "decoded";
        } catch (const rtl::Exception& e) {
            // rfind with position 0 can match only at 0, so the result is 0 exactly when the
            // message starts with the prefix.
            EXPECT_EQ(std::string(e.what()).rfind("A figura imgNomeBancoTeste não pôde ser lida: ", 0), 0u) << e.what();
        }
    }
}

TEST(BmpReader, ReadsTheBitDepthsAndRowOrders) {
    // 2 x 2, 24 bits, bottom-up: bottom row blue, red; top row green, white.
    std::string rows24 = std::string("\xFF\x00\x00\x00\x00\xFF\x00\x00", 8) + std::string("\x00\xFF\x00\xFF\xFF\xFF\x00\x00", 8);
    // Each pixel comes out as 0xAARRGGBB with alpha 0xFF, top row first. The first stored row of a
    // bottom-up file therefore comes out last.
    BmpImage image = ReadBmp(Bmp(2, 2, 24, "", rows24));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFF00FF00, 0xFFFFFFFF, 0xFF0000FF, 0xFFFF0000}));
    // The same picture top-down.
    image = ReadBmp(Bmp(2, -2, 24, "", rows24));
    // With the height negated, the stored rows are read top-down, so blue and red now come first.
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFF0000FF, 0xFFFF0000, 0xFF00FF00, 0xFFFFFFFF}));
    // 1 bit, 3 x 1: black, white, black from a two-colour palette.
    std::string palette(std::string("\x00\x00\x00\x00\xFF\xFF\xFF\x00", 8));
    // 0x40 is 0100 0000 and is read from the most significant bit: indexes 0, 1, 0 give black,
    // white, black. The other bits and the 3 padding bytes only fill the row out to 4 bytes.
    image = ReadBmp(Bmp(3, 1, 1, palette, std::string("\x40\x00\x00\x00", 4)));
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFF000000, 0xFFFFFFFF, 0xFF000000}));
    // 8 bits and 4 bits from the same palette.
    image = ReadBmp(Bmp(2, 1, 8, palette, std::string("\x01\x00\x00\x00", 4)));
    // Indexes 1 then 0 give white, then black.
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFFFFFFFF, 0xFF000000}));
    image = ReadBmp(Bmp(2, 1, 4, palette, std::string("\x10\x00\x00\x00", 4)));
    // The high nibble comes first: 0x10 gives index 1 (white), then index 0 (black).
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFFFFFFFF, 0xFF000000}));
}

TEST(BmpReader, RefusesWhatItCannotRead) {
    std::string palette(std::string("\x00\x00\x00\x00\xFF\xFF\xFF\x00", 8));
    // good is a valid 70-byte picture. Cutting it to 30 bytes ends inside the 54-byte header, and
    // dropping its last byte leaves the rows one byte short. A palette with no rows is 62 bytes,
    // so cutting it to 58 keeps the first palette entry but not the second.
    std::string good = Bmp(2, 2, 24, "", std::string(16, '\0'));
    struct Row {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"empty", ""},
        {"not a bitmap", "GIF89a" + std::string(60, '\0')},
        {"header cut short", good.substr(0, 30)},
        {"pixels cut short", good.substr(0, good.size() - 1)},
        {"zero width", Bmp(0, 2, 24, "", std::string(16, '\0'))},
        {"huge height", Bmp(2, 1 << 30, 24, "", std::string(16, '\0'))},
        {"most negative height", Bmp(2, INT32_MIN, 24, "", std::string(16, '\0'))},
        {"16 bits per pixel", Bmp(2, 2, 16, "", std::string(16, '\0'))},
        {"index past the palette", Bmp(2, 1, 8, palette, std::string("\x05\x00\x00\x00", 4))},
        {"palette cut short", Bmp(2, 1, 8, palette, "").substr(0, 58)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The reader itself must refuse each row, and then the slip decoder must refuse the same
        // bytes with its own wording.
        EXPECT_THROW(ReadBmp(r.bytes), rtl::Exception);
        try {
            DecodeSlipPicture(r.bytes, SlipPictureFormat::Bmp, "imgTeste");
            ADD_FAILURE() << "decoded";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(std::string(e.what()).rfind("A figura imgTeste não pôde ser lida: ", 0), 0u) << e.what();
        }
    }
}

TEST(SlipPicture, EveryStoredLogoDecodesInItsFormat) {
    // Steps through every integer from 1 to L104's value and casts each to SlipLogoId. Each must
    // have stored bytes and decode to a picture wider than 100 and taller than 20.
    for (int id = 1; id <= static_cast<int>(SlipLogoId::L104); ++id) {
        auto logo = static_cast<SlipLogoId>(id);
        SCOPED_TRACE(id);
        ASSERT_FALSE(SlipLogoBytes(logo).empty());
        auto picture = SlipLogo(logo);
        ASSERT_TRUE(picture);
        EXPECT_GT(picture->Width(), 100);
        EXPECT_GT(picture->Height(), 20);
    }
    EXPECT_EQ(SlipLogoFormat(SlipLogoId::L604), SlipPictureFormat::JpegContainer);
    EXPECT_EQ(SlipLogoFormat(SlipLogoId::L653), SlipPictureFormat::Png);
    // SlipLogo(None) gives an empty result, not a picture.
    EXPECT_FALSE(SlipLogo(SlipLogoId::None));
}

// Used as cairo's PDF write callback: closure is the std::string handed to the surface, each chunk
// is appended to it, and returning success lets cairo go on writing.
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

TEST(SlipPicture, AJpegLogoIsKeptAsJpegInThePdf) {
    // L341 is a plain JPEG and L604 is a JPEG container (the formats the tests below use them as).
    // Both must reach the PDF as a DCTDecode stream.
    for (SlipLogoId id : {SlipLogoId::L341, SlipLogoId::L604}) {
        SCOPED_TRACE(static_cast<int>(id));
        auto logo = SlipLogo(id);
        ASSERT_TRUE(logo);
        std::string pdf;
        cairo_surface_t* page = cairo_pdf_surface_create_for_stream(AppendToString, &pdf, 300, 100);
        cairo_t* cr = cairo_create(page);
        cairo_set_source_surface(cr, logo->Surface(), 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        // The surface is finished before the search, because the PDF is only complete in the
        // string once cairo has finished writing it.
        cairo_surface_finish(page);
        cairo_surface_destroy(page);
        EXPECT_NE(pdf.find("/DCTDecode"), std::string::npos);
    }
}

TEST(SlipPicture, BadBytesOfEachFormatGiveTheClearError) {
    const std::string jpeg(SlipLogoBytes(SlipLogoId::L341));
    const std::string png(SlipLogoBytes(SlipLogoId::L653));
    const std::string container(SlipLogoBytes(SlipLogoId::L604));
    std::string otherClass = container;
    // Changing byte 1 gives the "container of another class" row.
    otherClass[1] = 'X';
    std::string longer = container;
    longer[14] = '\x7F';  // the byte count claims more than there is
    ExpectEachRefusedWithTheSlipsWording({
        {"empty JPEG", SlipPictureFormat::Jpeg, ""},
        {"PNG read as JPEG", SlipPictureFormat::Jpeg, png},
        {"JPEG cut in its header", SlipPictureFormat::Jpeg, jpeg.substr(0, 40)},
        {"empty PNG", SlipPictureFormat::Png, ""},
        {"JPEG read as PNG", SlipPictureFormat::Png, jpeg},
        {"PNG cut short", SlipPictureFormat::Png, png.substr(0, png.size() / 2)},
        {"empty container", SlipPictureFormat::JpegContainer, ""},
        {"container of another class", SlipPictureFormat::JpegContainer, otherClass},
        {"container longer than its bytes", SlipPictureFormat::JpegContainer, longer},
        {"container cut in its name", SlipPictureFormat::JpegContainer, container.substr(0, 5)},
    });
}

// The slips decode with the report pictures' decoders and their one bound:
// a forged size in any stored format is refused with the slip's wording,
// and a logo cut short is not drawn half grey.
TEST(SlipPicture, ForgedSizesAndCutLogosAreRefused) {
    // A valid 64 x 32 JPEG. Half of it is the cut-short row, and the whole of it must still
    // decode, so the size bound does not refuse ordinary pictures.
    const std::string jpeg = samples::Jpeg(64, 32);
    ExpectEachRefusedWithTheSlipsWording({
        {"JPEG of 20000 x 20000", SlipPictureFormat::Jpeg, samples::HugeJpeg(20000, 20000, false)},
        {"progressive JPEG of 5000 x 5000", SlipPictureFormat::Jpeg, samples::HugeJpeg(5000, 5000, true)},
        {"PNG of 5000 x 5000", SlipPictureFormat::Png, samples::HugePng(5000, 5000)},
        {"bitmap of 4097 x 4096", SlipPictureFormat::Bmp, samples::HugeBmp(4097, 4096)},
        {"JPEG cut short", SlipPictureFormat::Jpeg, jpeg.substr(0, jpeg.size() / 2)},
    });
    EXPECT_EQ(DecodeSlipPicture(jpeg, SlipPictureFormat::Jpeg, "imgNomeBancoTeste")->Width(), 64);
}

}  // namespace
}  // namespace boleto
