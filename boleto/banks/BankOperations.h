// The six operations a bank class can offer: the four on a title
// (boleto/BankTitleOperations.h) and the two on a collection's files below,
// one small interface each.
//
// A bank class (TblBanco001 ... TblBanco756) derives from rtl::TPersistent and
// from the interface of every operation it offers; the dispatchers create the
// class by name and ask for an operation with dynamic_cast, so a class that
// lacks one is told apart from a bank that does not exist. Which routines
// serve a bank's two file operations is said in its line of Bancos.def.
#pragma once

#include "boleto/BankTitleOperations.h"
#include "boleto/files/ArquivoCobranca.h"
#include "boleto/files/ReturnLines.h"
#include "platform/rtl/StringList.h"

namespace boleto {

class LerRetornoOperation {
public:
    virtual ~LerRetornoOperation() = default;
    // Reads a return file's lines into the collection's titles.
    virtual bool LerRetorno(ArquivoCobranca& ACobranca, const ReturnLines& Retorno) const = 0;
};

class GerarRemessaOperation {
public:
    virtual ~GerarRemessaOperation() = default;
    // Adds the remittance file's lines of the collection's titles to Remessa;
    // false when the bank writes no file.
    virtual bool GerarRemessa(ArquivoCobranca& ACobranca, rtl::TStringList& Remessa) const = 0;
};

}  // namespace boleto
