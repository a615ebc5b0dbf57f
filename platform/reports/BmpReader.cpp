// The BMP reader: headers, palette and rows, each bounded by the file's bytes.
#include "platform/reports/BmpReader.h"

#include <string>

#include "platform/reports/PictureBounds.h"
#include "platform/rtl/Exceptions.h"

namespace reports {

namespace {

// Every failure throws with the same prefix "Bitmap inválido: ", followed by what was wrong.
[[noreturn]] void Fail(const std::string& what) { throw rtl::Exception("Bitmap inválido: " + what); }

// A little-endian two-byte read; callers check that at + 1 lies inside the bytes before calling.
uint32_t U16(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}
// Four bytes, little-endian, low pair first: the bytes 01 02 03 04 give 0x04030201.
uint32_t U32(std::string_view b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }
int32_t S32(std::string_view b, size_t at) { return static_cast<int32_t>(U32(b, at)); }

constexpr size_t kFileHeader = 14;

}  // namespace

BmpImage ReadBmp(std::string_view bytes) {
    // Needs eighteen bytes: the 14-byte file header plus the 4-byte size field of the information
    // header, which is read next.
    if (bytes.size() < kFileHeader + 4 || bytes[0] != 'B' || bytes[1] != 'M') Fail("não é um bitmap");
    const uint32_t dataOffset = U32(bytes, 10);
    const uint32_t infoSize = U32(bytes, kFileHeader);
    // Each accepted header size covers every field read below; the last of these, the colour
    // count, ends at byte 50.
    if (infoSize != 40 && infoSize != 108 && infoSize != 124) Fail("cabeçalho de tamanho " + std::to_string(infoSize));
    if (bytes.size() < kFileHeader + infoSize) Fail("cabeçalho cortado");

    const int32_t width = S32(bytes, 18);
    const int32_t rawHeight = S32(bytes, 22);
    const uint32_t planes = U16(bytes, 26);
    const uint32_t bits = U16(bytes, 28);
    const uint32_t compression = U32(bytes, 30);
    // A count of zero here means the full palette for the depth.
    uint32_t colours = U32(bytes, 46);

    if (planes != 1) Fail("planos " + std::to_string(planes));
    if (compression != 0) Fail("formato não suportado (compressão " + std::to_string(compression) + ")");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        Fail("formato não suportado (" + std::to_string(bits) + " bits por ponto)");
    // A negative height means rows from the top; read in 64 bits, since
    // INT32_MIN has no positive twin.
    const bool topDown = rawHeight < 0;
    const int64_t side = topDown ? -int64_t{rawHeight} : int64_t{rawHeight};
    if (!PictureSizeAllowed(width, side)) Fail("tamanho " + PictureSizeText(width, rawHeight));
    // The narrowing to int happens only after the size check has passed.
    const int height = static_cast<int>(side);

    // The palette follows the information header.
    std::vector<uint32_t> palette;
    if (bits <= 8) {
        // For example, 4 bits gives 16 colours, and a stated count above that fails.
        const uint32_t most = 1u << bits;
        if (colours == 0) colours = most;
        if (colours > most) Fail("paleta de " + std::to_string(colours) + " cores");
        const size_t paletteAt = kFileHeader + infoSize;
        if (bytes.size() < paletteAt + size_t{colours} * 4) Fail("paleta cortada");
        palette.reserve(colours);
        for (uint32_t i = 0; i < colours; ++i) {
            size_t at = paletteAt + size_t{i} * 4;
            uint32_t b = static_cast<unsigned char>(bytes[at]);
            uint32_t g = static_cast<unsigned char>(bytes[at + 1]);
            uint32_t r = static_cast<unsigned char>(bytes[at + 2]);
            // Each entry holds blue, green, red and a fourth byte that is ignored; alpha is forced
            // to opaque.
            palette.push_back(0xFF000000u | r << 16 | g << 8 | b);
        }
    }

    // Rows are padded to whole 32-bit words.
    const size_t rowBytes = ((size_t{bits} * static_cast<size_t>(width) + 31) / 32) * 4;
    const size_t need = rowBytes * static_cast<size_t>(height);
    // The offset is tested first so that the subtraction cannot wrap below zero.
    if (dataOffset > bytes.size() || bytes.size() - dataOffset < need) Fail("pontos cortados");

    BmpImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row) {
        const size_t at = dataOffset + rowBytes * static_cast<size_t>(row);
        // A bottom-up file stores the last picture row first, so file row 0 lands at y = height -
        // 1.
        const int y = topDown ? row : height - 1 - row;
        uint32_t* out = &image.pixels[static_cast<size_t>(y) * static_cast<size_t>(width)];
        for (int x = 0; x < width; ++x) {
            uint32_t pixel;
            if (bits >= 24) {
                // A 32-bit pixel takes four bytes; its fourth byte is skipped, as in the palette.
                size_t p = at + static_cast<size_t>(x) * (bits / 8);
                uint32_t b = static_cast<unsigned char>(bytes[p]);
                uint32_t g = static_cast<unsigned char>(bytes[p + 1]);
                uint32_t r = static_cast<unsigned char>(bytes[p + 2]);
                pixel = 0xFF000000u | r << 16 | g << 8 | b;
            } else {
                const size_t bitAt = static_cast<size_t>(x) * bits;
                const unsigned byte = static_cast<unsigned char>(bytes[at + bitAt / 8]);
                // Pixels fill each byte from its high bits. At 4 bits, x = 2 reads the high nibble
                // of byte 1 (shift 4) and x = 3 reads its low nibble (shift 0).
                const unsigned shift = 8 - bits - static_cast<unsigned>(bitAt % 8);
                const unsigned index = (byte >> shift) & ((1u << bits) - 1);
                // A palette shorter than 1 << bits can leave an index with no colour.
                if (index >= palette.size()) Fail("cor " + std::to_string(index) + " fora da paleta");
                pixel = palette[index];
            }
            out[x] = pixel;
        }
    }
    return image;
}

}  // namespace reports
