// The four operations a bank class offers on a title, one small interface
// each: its name, the bar code's free field, the own number's check digit
// and the slip texts.
//
// A bank class (TblBanco001 ... TblBanco756, boleto/banks/) derives from
// rtl::TPersistent and from the interface of every operation it offers; the
// model creates the class by name and asks for an operation with
// dynamic_cast (BankDispatch.h), so a class that lacks one is told apart from
// a bank that does not exist. Operations keep no state, so one object can
// serve many calls: a title keeps the bank object of its bank code
// (BancoDoTitulo.h) while the code stays the same. The two file operations
// are the bank classes' own (banks/BankOperations.h).
#pragma once

#include <string>

#include "boleto/FieldText.h"

namespace boleto {

class TblTitulo;

class GetNomeBancoOperation {
public:
    virtual ~GetNomeBancoOperation() = default;
    // The bank's name.
    virtual std::string GetNomeBanco() const = 0;
};

class GetCampoLivreCodigoBarraOperation {
public:
    virtual ~GetCampoLivreCodigoBarraOperation() = default;
    // The bank's 25-digit free field of the title's bar code.
    virtual std::string GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const = 0;
    // The same field appended to `campo`, for the bar code of every slip,
    // which then needs no text of its own; false (and `campo` untouched) for a
    // class that builds the field only as a text.
    virtual bool EscreverCampoLivreCodigoBarra(const TblTitulo& /*ATitulo*/, TextoFixo& /*campo*/) const {
        return false;
    }
};

class CalcularDigitoNossoNumeroOperation {
public:
    virtual ~CalcularDigitoNossoNumeroOperation() = default;
    // The check digit of the title's own number (one digit, "P", or two digits).
    virtual std::string CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const = 0;
};

class FormatarBoletoOperation {
public:
    virtual ~FormatarBoletoOperation() = default;
    // The five bank texts of the slip; an output the bank does not write keeps
    // the caller's value.
    virtual void FormatarBoleto(const TblTitulo& ATitulo, std::string& AAgenciaCodigoCedente,
                                std::string& ANossoNumero, std::string& ACarteira,
                                std::string& AEspecieDocumento, std::string& AUsoBanco) const = 0;
};

}  // namespace boleto
