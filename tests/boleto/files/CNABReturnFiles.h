// Return files as the banks send them, built line by line for the reader tests.
#pragma once

#include <string>
#include <vector>

#include "platform/rtl/StringList.h"
#include "tests/boleto/files/CNABFixtures.h"

namespace boleto::testing {

// Caixa CNAB 240: file header, batch header, the details, batch and file trailers.
inline std::string Caixa240Cabecalho() {
    // Each pair is a starting position, counted from 1 as ComCampo counts, and its text; the Caixa
    // 240 row of CompactTitles_test reads "2" at 18 as registration 1 (CNPJ), 19 as the assignor's
    // number, 33 as its code, 53 and 58 as the agency and its digit, 59 and 71 as the account and
    // its digit, and 73 as the name.
    return Linha(240, {{1, "10400000"}, {18, "2"}, {19, "12345678000195"}, {33, "0000000000123456"},
                       {53, "01234"}, {58, "5"}, {59, "000000098765"}, {71, "3"}, {73, "TRANSPORTES ACAO LTDA"},
                       {143, "2"}});
}
inline std::string Caixa240Lote() { return Linha(240, {{1, "10400011"}, {9, "T01"}, {184, "00000042"}, {192, "01032025"}}); }
// With the defaults the expected title is liquidated (occurrence "06"), falls due on 22022025 (day
// 45710), is worth 123456 cents with 250 of collection expense, and carries motivo MOTIVO0001; the
// payer's "1" at 133 is expected back as registration 0 (CPF).
inline std::string Caixa240T(const std::string& ocorrencia = "06", const std::string& nosso = "0012345678") {
    return Linha(240, {{1, "10400013"}, {14, "T"}, {16, ocorrencia}, {47, nosso}, {59, "DOC-001"},
                       {74, "22022025"}, {82, "000000000123456"}, {133, "1"}, {134, "000012345678901"},
                       {149, "JOSE DA SILVA"}, {199, "000000000000250"}, {214, "MOTIVO0001"}});
}
// Pairs with Caixa240T to make one title: the values at 18, 33, 48, 63, 108 and 123 are expected
// back as interest 150, discount 500, rebate 1000, IOF 12, other expenses 33 and other credits 44,
// and 25022025 as credit day 45713.
inline std::string Caixa240U(const std::string& credito = "25022025") {
    return Linha(240, {{1, "10400013"}, {14, "U"}, {18, "000000000000150"}, {33, "000000000000500"},
                       {48, "000000000001000"}, {63, "000000000000012"}, {108, "000000000000033"},
                       {123, "000000000000044"}, {146, credito}});
}
// Details go in exactly as given, between the batch header and the batch ("10400015") and file
// ("10499999") trailers, so the tests pass each T segment followed by its U segment.
inline rtl::TStringList Caixa240(const std::vector<std::string>& detalhes) {
    rtl::TStringList l;
    l.Add(Caixa240Cabecalho());
    l.Add(Caixa240Lote());
    for (const auto& d : detalhes) l.Add(d);
    l.Add(Linha(240, {{1, "10400015"}}));
    l.Add(Linha(240, {{1, "10499999"}}));
    return l;
}

// Caixa CNAB 400.
inline std::string Caixa400Cabecalho(const std::string& data = "010270") {
    return Linha(400, {{1, "02RETORNO01COBRANCA"}, {47, "TRANSPORTES ACAO LTDA"}, {77, "104"}, {95, data},
                       {390, "00042"}});
}
// Holds on one line what Caixa 240 splits over T and U: the occurrence takes three characters at
// 80, the credit date is DDMMYY at 294, and the amounts sit from 153 to 280.
inline std::string Caixa400Detalhe(const std::string& ocorrencia = "021", const std::string& credito = "250225") {
    return Linha(400, {{1, "1"}, {2, "02"}, {4, "12345678000195"}, {18, "1234"}, {22, "00000098765"}, {33, "3"},
                       {38, "DOC-001"}, {63, "0012345678"}, {80, ocorrencia}, {107, "01"},
                       {153, "0000000123456"}, {176, "0000000000250"}, {215, "0000000000012"},
                       {228, "0000000001000"}, {241, "0000000000500"}, {267, "0000000000150"},
                       {280, "0000000000044"}, {294, credito}, {325, "JOSE DA SILVA"}});
}

// Itaú and Voiter CNAB 400.
inline std::string Itau400Cabecalho(const std::string& banco = "341", const std::string& data = "311299") {
    return Linha(400, {{1, "02RETORNO01COBRANCA"}, {47, "TRANSPORTES ACAO LTDA"}, {77, banco}, {95, data},
                       {109, "00042"}});
}
// Its fields sit elsewhere than Caixa 400's: occurrence at 109, kind at 174 ("08" is expected back
// as ordinal 12), wallet "109" at 83, account 98765 and its digit at 24 and 29, and the credit
// date at 296.
inline std::string Itau400Detalhe(const std::string& ocorrencia = "06", const std::string& credito = "250225",
                                  const std::string& especie = "08") {
    return Linha(400, {{1, "1"}, {2, "02"}, {4, "12345678000195"}, {18, "1234"}, {24, "98765"}, {29, "3"},
                       {38, "DOC-001"}, {63, "12345678"}, {83, "109"}, {109, ocorrencia},
                       {153, "0000000123456"}, {174, especie}, {176, "0000000000250"}, {215, "0000000000012"},
                       {228, "0000000001000"}, {241, "0000000000500"}, {267, "0000000000150"},
                       {280, "0000000000044"}, {296, credito}, {325, "JOSE DA SILVA"}});
}

// The line with `text` over its positions from `position` on.
inline std::string ComCampo(std::string line, int position, const std::string& text) {
    // The line keeps its byte length only while the text ends inside it; std::string::replace
    // lengthens it otherwise, and throws std::out_of_range if position - 1 is beyond the end.
    line.replace(static_cast<size_t>(position - 1), text.size(), text);
    return line;
}

// The line with the character at `position` replaced by `accented`, one
// character that takes more than one byte: the line keeps its width.
inline std::string ComAcento(std::string line, int position, const std::string& accented) {
    line.replace(static_cast<size_t>(position - 1), 1, accented);
    return line;
}

inline rtl::TStringList CNAB400(const std::string& cabecalho, const std::vector<std::string>& detalhes) {
    rtl::TStringList l;
    l.Add(cabecalho);
    for (const auto& d : detalhes) l.Add(d);
    l.Add(Linha(400, {{1, "9"}}));
    return l;
}

}  // namespace boleto::testing
