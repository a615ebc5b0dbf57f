// CompactTitles: the records, their text buffer and the making of a title.
#include "boleto/CompactTitles.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "boleto/TblTitulo.h"
#include "platform/rtl/Exceptions.h"

namespace boleto {

// Only capacity changes: no record or text exists after it, and Count stays as it was.
void CompactTitles::Reserve(size_t titles, size_t textBytes) {
    records_.reserve(titles);
    text_.reserve(textBytes);
}

// Appends the length and bytes of `text` to text_ and points `field` of `record` at them. The
// record's previous place is left in the buffer unused, since stored records may hold it. An empty
// text is place 0 and writes nothing.
void CompactTitles::StoreText(CompactTitle& record, CampoTexto field, std::string_view text) {
    uint32_t& held = record.textos[static_cast<int>(field)];
    if (text.empty()) {
        held = 0;
        return;
    }
    // A text taken from this buffer (another field's) is copied first: the
    // length written before it may move the buffer.
    std::less<const char*> before;
    // std::less gives a total order over pointers, so testing whether `text` lies inside text_ is
    // defined even when it points somewhere else.
    if (!before(text.data(), text_.data()) && before(text.data(), text_.data() + text_.size())) {
        StoreText(record, field, std::string(text));
        return;
    }
    // Place 0 means "empty", so the buffer starts with a byte no text uses.
    size_t at = text_.empty() ? 1 : text_.size();
    // The 10 covers the longest length prefix a size_t can need in seven-bit bytes, so every byte
    // of the new text lies below 4 GB and its place fits the record's uint32_t.
    if (at + 10 + text.size() > std::numeric_limits<uint32_t>::max())
        throw rtl::Exception("O arquivo de retorno tem textos demais para ler");
    if (text_.empty()) text_ += '\0';
    // The length goes out seven bits a byte, low bits first, with the top bit set on every byte
    // but the last: 300 is 0xAC then 0x02, which Text reads back as 44 + 2 * 128.
    for (size_t length = text.size();; length >>= 7) {
        if (length < 0x80) {
            text_ += static_cast<char>(length);
            break;
        }
        text_ += static_cast<char>((length & 0x7F) | 0x80);
    }
    text_.append(text);
    held = static_cast<uint32_t>(at);
}

uint32_t CompactTitles::Add(const CompactTitle& record) {
    TextosDoCedente cedente;
    std::copy(record.textos + kProprios, record.textos + kProprios + kDoCedente, cedente.begin());
    // Only the previous run is compared, and by places rather than bytes. Payee texts that SetText
    // left at their old places match, while a payee that returns after another one starts a new
    // entry.
    if (cedentes_.empty() || cedentes_.back() != cedente) cedentes_.push_back(cedente);
    Guardado& g = records_.emplace_back();
    std::copy(record.textos, record.textos + kProprios, g.textos);
    g.cedente = static_cast<uint32_t>(cedentes_.size() - 1);
    g.codigos[0] = record.TipoOcorrencia;
    g.codigos[1] = record.EspecieDocumento;
    g.codigos[2] = record.CedenteTipoInscricao;
    g.codigos[3] = record.SacadoTipoInscricao;
    std::copy(record.valores, record.valores + QuantosValores, g.valores);
    g.DataVencimento = record.DataVencimento;
    g.DataCredito = record.DataCredito;
    // The record's number is its index in records_, so numbers run 0, 1, 2... in the order added.
    return static_cast<uint32_t>(records_.size() - 1);
}

CompactTitle CompactTitles::operator[](uint32_t number) const {
    // at() raises std::out_of_range for a number Add never returned; cedentes_[g.cedente] needs no
    // check, because Add set it to an existing entry.
    const Guardado& g = records_.at(number);
    CompactTitle r;
    std::copy(g.textos, g.textos + kProprios, r.textos);
    const TextosDoCedente& cedente = cedentes_[g.cedente];
    std::copy(cedente.begin(), cedente.end(), r.textos + kProprios);
    r.TipoOcorrencia = g.codigos[0];
    r.EspecieDocumento = g.codigos[1];
    r.CedenteTipoInscricao = g.codigos[2];
    r.SacadoTipoInscricao = g.codigos[3];
    std::copy(g.valores, g.valores + QuantosValores, r.valores);
    r.DataVencimento = g.DataVencimento;
    r.DataCredito = g.DataCredito;
    return r;
}

void CompactTitles::Clear() {
    // The memory goes too: a list read from a large file and then cleared
    // should not keep its size.
    std::vector<Guardado>().swap(records_);
    std::vector<TextosDoCedente>().swap(cedentes_);
    std::string().swap(text_);
}

std::unique_ptr<TblTitulo> CompactTitles::Make(uint32_t number) const {
    const CompactTitle r = (*this)[number];
    // Text returns a view into text_; each property gets its own copy of the bytes.
    auto text = [&](CampoTexto field) { return std::string(Text(r, field)); };
    auto titulo = std::make_unique<TblTitulo>();
    TblTitulo& t = *titulo;
    t.TipoOcorrencia = static_cast<TTipoOcorrencia>(r.TipoOcorrencia);
    t.MotivoRejeicaoComando = text(CampoTexto::MotivoRejeicaoComando);
    t.NossoNumero = text(CampoTexto::NossoNumero);
    t.SeuNumero = text(CampoTexto::SeuNumero);
    t.Carteira = text(CampoTexto::Carteira);
    t.EspecieDocumento = static_cast<TEspecieDocumento>(r.EspecieDocumento);
    t.DataVencimento = r.DataVencimento;
    t.DataCredito = r.DataCredito;
    t.ValorDocumento = r.valores[ValorDocumento];
    t.ValorDespesaCobranca = r.valores[ValorDespesaCobranca];
    t.ValorMoraJuros = r.valores[ValorMoraJuros];
    t.ValorDesconto = r.valores[ValorDesconto];
    t.ValorAbatimento = r.valores[ValorAbatimento];
    t.ValorIOF = r.valores[ValorIOF];
    t.ValorOutrasDespesas = r.valores[ValorOutrasDespesas];
    t.ValorOutrosCreditos = r.valores[ValorOutrosCreditos];

    TblCedente& cedente = t.Cedente();
    cedente.TipoInscricao = static_cast<TTipoInscricao>(r.CedenteTipoInscricao);
    cedente.NumeroCPFCGC = text(CampoTexto::CedenteNumeroCPFCGC);
    cedente.Nome = text(CampoTexto::CedenteNome);
    cedente.CodigoCedente = text(CampoTexto::CodigoCedente);
    cedente.DigitoCodigoCedente = text(CampoTexto::DigitoCodigoCedente);
    // Every reader gives the payee an account; an empty one stays unmade,
    // as on a new title.
    bool conta = false;
    // The || stops reading texts at the first non-empty one.
    for (CampoTexto f : {CampoTexto::Banco, CampoTexto::CodigoAgencia, CampoTexto::DigitoAgencia,
                         CampoTexto::NumeroConta, CampoTexto::DigitoConta})
        conta = conta || !Text(r, f).empty();
    if (conta) {
        TblContaBancaria& c = cedente.ContaBancaria();
        c.Banco().SetCodigo(Text(r, CampoTexto::Banco));
        c.CodigoAgencia = text(CampoTexto::CodigoAgencia);
        c.DigitoAgencia = text(CampoTexto::DigitoAgencia);
        c.NumeroConta = text(CampoTexto::NumeroConta);
        c.DigitoConta = text(CampoTexto::DigitoConta);
    }

    TblPessoa& sacado = t.Sacado();
    sacado.TipoInscricao = static_cast<TTipoInscricao>(r.SacadoTipoInscricao);
    sacado.NumeroCPFCGC = text(CampoTexto::SacadoNumeroCPFCGC);
    sacado.Nome = text(CampoTexto::SacadoNome);
    return titulo;
}

}  // namespace boleto
