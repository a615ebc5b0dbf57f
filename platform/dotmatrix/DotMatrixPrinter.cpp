// The dot-matrix print component.
#include "platform/dotmatrix/DotMatrixPrinter.h"

#include <algorithm>
#include <fstream>

#include "platform/dotmatrix/EscpStream.h"
#include "platform/dotmatrix/PrinterQueue.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Utf8.h"

namespace dotmatrix {

namespace {

constexpr int kPositionLimit = 1000;

// The characters of a text, which the page places one to a column ("São"
// is three columns wide). A text that is not valid UTF-8 (an old Latin-1
// value from the database) still prints: each malformed byte reads as the
// Latin-1 character it names.
std::u32string Characters(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        char32_t code = static_cast<unsigned char>(text[pos]);
        const size_t length = rtl::utf8::DecodeAt(text, pos, code);
        pos += length == 0 ? 1 : length;
        out.push_back(code);
    }
    return out;
}

void CheckRange(const char* what, int value, int low, int high) {
    if (value < low || value > high)
        throw rtl::Exception(std::string("Valor inválido para ") + what + ": " + std::to_string(value));
}

}  // namespace

void DotMatrixPrinter::CheckNotOpen(const char* what) const {
    if (open_) throw rtl::Exception(std::string("Impressão já aberta: não é possível ") + what);
}

void DotMatrixPrinter::CheckOpen(const char* what) const {
    if (!open_) throw rtl::Exception(std::string("Impressão não aberta: não é possível ") + what);
}

void DotMatrixPrinter::SetLinesPerInch(int linesPerInch) {
    CheckNotOpen("mudar as linhas por polegada");
    CheckRange("linhas por polegada", linesPerInch, 1, 216);
    setup_.linesPerInch = linesPerInch;
}

void DotMatrixPrinter::SetCharsPerInch(int charsPerInch) {
    CheckNotOpen("mudar os caracteres por polegada");
    if (charsPerInch != 10 && charsPerInch != 17)
        throw rtl::Exception("Valor inválido para caracteres por polegada: " + std::to_string(charsPerInch));
    setup_.charsPerInch = charsPerInch;
}

void DotMatrixPrinter::SetPageLines(int lines) {
    CheckNotOpen("mudar as linhas da página");
    CheckRange("linhas da página", lines, 1, 127);
    setup_.lines = lines;
}

void DotMatrixPrinter::SetPageColumns(int columns) {
    CheckNotOpen("mudar as colunas da página");
    CheckRange("colunas da página", columns, 1, kPositionLimit - 1);
    setup_.columns = columns;
}

void DotMatrixPrinter::Open() {
    CheckNotOpen("abrir outra");
    pages_.assign(1, PrintedPage{});
    open_ = true;
}

void DotMatrixPrinter::NewPage() {
    CheckOpen("iniciar nova página");
    pages_.emplace_back();
}

void DotMatrixPrinter::Print(int row, int column, std::string_view text, int style, TextKind kind,
                             std::string_view label) {
    CheckOpen("imprimir");
    Place(PlacedText{row, column, style, Characters(text), kind, 0, std::string(label)});
}

void DotMatrixPrinter::PrintRight(int row, int column, std::string_view text, int style, TextKind kind,
                                  std::string_view label) {
    CheckOpen("imprimir");
    std::u32string characters = Characters(text);
    int width = setup_.WidthInColumns(static_cast<int>(characters.size()), style);
    // The given column decides whether the text prints at all; only then
    // does it move left by its width.
    if (column < 1 || column > setup_.columns) {
        setup_.StyleCharsPerInch(style);
        return;
    }
    Place(PlacedText{row, std::max(1, column - width), style, std::move(characters), kind, column, std::string(label)});
}

void DotMatrixPrinter::Place(PlacedText placed) {
    setup_.StyleCharsPerInch(placed.style);  // an unknown style fails even when nothing would print
    if (placed.row < 1 || placed.row >= kPositionLimit) return;
    if (placed.column < 1 || placed.column > setup_.columns || placed.column >= kPositionLimit) return;
    if (placed.text.empty()) return;  // an empty field sends nothing to the printer
    for (char32_t& c : placed.text)
        if (c < 0x20 || c == 0x7F) c = U' ';
    // Kept whole: where it is cut, and how that shows, depends on the rest of
    // its row (PrintedPage.h).
    pages_.back().texts.push_back(std::move(placed));
}

void DotMatrixPrinter::Close() {
    if (!open_) return;
    open_ = false;
    if (pages_.size() == 1 && pages_.front().texts.empty()) pages_.clear();  // nothing printed
    if (preview_) {
        if (previewHandler_) previewHandler_(*this);
        return;
    }
    PrintJob();
}

PageGrid DotMatrixPrinter::PageGridOf(int page) const {
    if (page < 1 || page > PageCount())
        throw rtl::Exception("Página inexistente: " + std::to_string(page) + " de " + std::to_string(PageCount()));
    return PageGrid(setup_, pages_[static_cast<size_t>(page - 1)]);
}

std::string DotMatrixPrinter::EscpStream() const { return BuildEscpStream(setup_, pages_); }

void DotMatrixPrinter::PrintJob() const {
    if (!outputFile_.empty()) {
        std::ofstream out(outputFile_, std::ios::binary | std::ios::trunc);
        std::string stream = EscpStream();
        out.write(stream.data(), static_cast<std::streamsize>(stream.size()));
        out.close();
        if (!out) throw rtl::Exception("Não foi possível gravar a impressão em " + outputFile_);
        return;
    }
    if (!printerQueue_.empty()) {
        SendToPrinterQueue(lpProgram_, printerQueue_, title_, EscpStream());
        return;
    }
    throw rtl::Exception("Nenhuma saída de impressão definida (arquivo ou fila de impressão)");
}

}  // namespace dotmatrix
