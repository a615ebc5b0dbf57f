// CompactTitles: the titles of a return file kept as small records, made into
// TblTitulo objects only when a caller asks for one.
//
// A full title is an object tree of some two kilobytes and nine heap blocks
// (payee, payer, account, bank, instructions...), while a return reader sets
// a dozen texts, eight amounts, two dates and four codes of it. A file of a
// million lines would otherwise cost a million such trees before anyone
// looks at a single title. A record holds the numbers in place and each text
// as the place in one shared text buffer where its length and bytes are; a
// text equal to the one the previous title had (the payee's name, account and
// codes, repeated on every line) keeps that place instead of being stored
// again. The payee's texts (nine of the fifteen), the same on nearly every
// title of a file, are kept once per run of titles that share them. A title
// is then 112 bytes, its share of the fresh memory a read takes.
//
//   CompactTitles store;
//   CompactTitle trabalho;
//   store.SetText(trabalho, CampoTexto::NossoNumero, "12345678");
//   trabalho.valores[ValorDocumento] = Currency::FromCents(12345);
//   uint32_t n = store.Add(trabalho);
//   std::unique_ptr<TblTitulo> titulo = store.Make(n);   // NossoNumero "12345678"
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "boleto/Currency.h"
#include "boleto/SlipTypes.h"
#include "platform/rtl/DateTime.h"

namespace boleto {

class TblTitulo;

// The texts a return reader sets, by the property they become: the title's
// own, then the payee's (from CedenteNumeroCPFCGC on).
enum class CampoTexto : uint8_t {
    NossoNumero,
    SeuNumero,
    MotivoRejeicaoComando,
    Carteira,
    SacadoNumeroCPFCGC,
    SacadoNome,
    CedenteNumeroCPFCGC,
    CedenteNome,
    CodigoCedente,
    DigitoCodigoCedente,
    Banco,  // the account's bank code, as TblBanco::SetCodigo takes it
    CodigoAgencia,
    DigitoAgencia,
    NumeroConta,
    DigitoConta,
    Quantos
};

// The amounts, by the property they become.
enum CampoValor : uint8_t {
    ValorDocumento,
    ValorDespesaCobranca,
    ValorMoraJuros,
    ValorDesconto,
    ValorAbatimento,
    ValorIOF,
    ValorOutrasDespesas,
    ValorOutrosCreditos,
    QuantosValores
};

// One title as a reader left it. The defaults are those of a new TblTitulo,
// so a field a reader does not set reads as it would on a new title.
struct CompactTitle {
    // Where each text is in CompactTitles' buffer; 0 for an empty text.
    uint32_t textos[static_cast<int>(CampoTexto::Quantos)] = {};
    // The codes beside the texts, where they fill the record to eight bytes.
    uint8_t TipoOcorrencia = toRemessaRegistrar;
    uint8_t EspecieDocumento = edRecibo;
    uint8_t CedenteTipoInscricao = tiPessoaFisica;
    uint8_t SacadoTipoInscricao = tiPessoaFisica;
    Currency valores[QuantosValores];
    rtl::TDateTime DataVencimento = 0;
    rtl::TDateTime DataCredito = 0;
};

class CompactTitles {
public:
    int Count() const { return static_cast<int>(records_.size()); }

    // Room for `titles` records and `textBytes` of text. Room never written
    // costs no memory pages, so a generous guess from the file size is fine.
    void Reserve(size_t titles, size_t textBytes);

    // Gives `field` of `record` the text; the text is stored once unless the
    // record already holds an equal one (the previous title's, as a reader's
    // working record carries it). rtl::Exception when the texts of one file
    // pass 4 GB.
    void SetText(CompactTitle& record, CampoTexto field, std::string_view text) {
        // Inline for the common case, a text the record holds already.
        std::string_view current = Text(record, field);
        if (current.size() != text.size() || !SameBytes(current.data(), text.data(), text.size()))
            StoreText(record, field, text);
    }
    std::string_view Text(const CompactTitle& record, CampoTexto field) const {
        uint32_t at = record.textos[static_cast<int>(field)];
        if (at == 0) return {};
        // The length first, in seven bits a byte, the low bits first.
        const auto* p = reinterpret_cast<const unsigned char*>(text_.data()) + at;
        size_t length = 0;
        int shift = 0;
        for (; *p & 0x80; ++p, shift += 7) length |= size_t{*p & 0x7Fu} << shift;
        length |= size_t{*p} << shift;
        return std::string_view(reinterpret_cast<const char*>(p + 1), length);
    }

    // Stores a copy of `record`; its number.
    uint32_t Add(const CompactTitle& record);
    // A copy of record `number` as it was added.
    CompactTitle operator[](uint32_t number) const;

    // A new title (without owner) with every field of record `number` set;
    // the rest as on a new TblTitulo.
    std::unique_ptr<TblTitulo> Make(uint32_t number) const;

    void Clear();

private:
    // Whether two texts of `n` bytes are equal, eight bytes at a time in
    // place: every text of every title is compared with the one before it,
    // and the texts are short, so a call to memcmp would cost more.
    static bool SameBytes(const char* a, const char* b, size_t n) {
        if (n < 8) {
            for (size_t i = 0; i < n; ++i)
                if (a[i] != b[i]) return false;
            return true;
        }
        uint64_t x = 0, y = 0;
        for (size_t i = 0; i + 8 <= n; i += 8) {
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y) return false;
        }
        // The last eight bytes, which may overlap the ones compared already.
        std::memcpy(&x, a + n - 8, 8);
        std::memcpy(&y, b + n - 8, 8);
        return x == y;
    }
    void StoreText(CompactTitle& record, CampoTexto field, std::string_view text);

    static constexpr int kProprios = static_cast<int>(CampoTexto::CedenteNumeroCPFCGC);
    static constexpr int kDoCedente = static_cast<int>(CampoTexto::Quantos) - kProprios;
    using TextosDoCedente = std::array<uint32_t, kDoCedente>;
    // A record as stored: the payee's texts are those of cedentes_[cedente].
    struct Guardado {
        uint32_t textos[kProprios];
        uint32_t cedente;
        uint8_t codigos[4];
        Currency valores[QuantosValores];
        rtl::TDateTime DataVencimento;
        rtl::TDateTime DataCredito;
    };
    static_assert(sizeof(Guardado) <= 112, "a read title should stay small: a million of them are read at once");

    std::string text_;
    std::vector<Guardado> records_;
    std::vector<TextosDoCedente> cedentes_;
};

}  // namespace boleto
