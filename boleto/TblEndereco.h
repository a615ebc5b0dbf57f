// TblEndereco: the address of a payer, payee or guarantor of a bank slip.
#pragma once

#include <string>
#include <string_view>

namespace boleto {

class TblEndereco {
public:
    std::string Rua;
    std::string Numero;
    std::string Complemento;
    std::string Bairro;
    std::string Cidade;
    // The state ("UF"): at most 2 characters, a longer value is cut.
    const std::string& Estado() const { return estado_; }
    void SetEstado(std::string_view value);
    // The postal code: at most 8 characters, a longer value is cut.
    const std::string& CEP() const { return cep_; }
    void SetCEP(std::string_view value);
    std::string EMail;

    // Copies all eight properties.
    void Assign(const TblEndereco& source);

private:
    std::string estado_;
    std::string cep_;
};

}  // namespace boleto
