// TblCobCodBar: a 44-digit bar-code number of a bank slip and what derives
// from it: the digitable line a payer types in and the interleaved 2 of 5
// element string the bars are drawn from.
//
// The number: bank code (3), currency "9" (1), general check digit (1),
// due-date factor (4), value in cents (10), the bank's free field (25).
//
//   TblCobCodBar cb;  cb.Codigo = "34191...";
//   cb.LinhaDigitavel()    // "34191.09123 45678.000573 12345.700001 1 98760000012345"
//   cb.GerarPadraoBarras() // "0000" + interleaved elements + "100"
#pragma once

#include <string>

namespace boleto {

class TblCobCodBar {
public:
    std::string Codigo;

    // The five fields of the digitable line joined by blanks (54 characters
    // for a 44-digit code). The code's length is not checked; a short code
    // gives short fields. rtl::EConvertError when a field holds a non-digit.
    std::string LinhaDigitavel() const;

    // The element string: "0" a narrow element, "1" a wide one; the start
    // pattern "0000", each pair of digits as five bars interleaved with five
    // spaces, and the stop pattern "100". An odd number of digits is drawn
    // with a leading zero; a non-digit gives the word "Erro".
    std::string GerarPadraoBarras() const;
};

}  // namespace boleto
