// TblBanco: the bank of an account, held as its three-digit code.
//
// It is not a bank class (those are TblBanco001, TblBanco341...): it only
// keeps the code, and its name comes from the bank class of that code.
//
//   banco.SetCodigo("41");   banco.Codigo() == "041"
//   banco.SetCodigo("0");    banco.Codigo() == ""
#pragma once

#include <string>
#include <string_view>

namespace boleto {

class TblBanco {
public:
    const std::string& Codigo() const { return codigo_; }
    // Fits the value to three digits (right-aligned, zero-filled, the last
    // three characters kept); "000" leaves the code empty.
    void SetCodigo(std::string_view value);

    // The bank's check digit (modulo 11, weights up to 9); empty when the code is.
    std::string Digito() const;
    // The name given by the bank class of the code. Fails with "O banco %s não
    // está disponível" when no class serves the code (an empty code names 000)
    // and "O nome do banco %s não está disponível" when it has no name.
    std::string Nome() const;

    void Assign(const TblBanco& source) { SetCodigo(source.Codigo()); }

private:
    std::string codigo_;
};

}  // namespace boleto
