// The bank classes TblBanco001 ... TblBanco756, declared from Bancos.def.
//
// Each serves the titles of one bank code with the six operations of
// BankOperations.h. The name and file operations come from the table; the
// rules (own-number digit, free field, slip texts) are written per family:
// BancosModulo10.cpp, BancosModulo11.cpp, BancosBradesco.cpp and
// BancosPesosProprios.cpp. Nothing outside those files names a bank class:
// callers go through boleto/BankDispatch.h.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "boleto/BankTable.h"
#include "boleto/banks/BankOperations.h"
#include "platform/rtl/ClassRegistry.h"

namespace boleto {

#define BANCO(code, name, remessa, retorno)                                                              \
    class TblBanco##code final : public rtl::TPersistent,                                                \
                                 public GetNomeBancoOperation,                                           \
                                 public GetCampoLivreCodigoBarraOperation,                               \
                                 public CalcularDigitoNossoNumeroOperation,                              \
                                 public FormatarBoletoOperation,                                         \
                                 public LerRetornoOperation,                                             \
                                 public GerarRemessaOperation {                                          \
    public:                                                                                              \
        std::string GetNomeBanco() const override;                                                       \
        std::string GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const override;                   \
        bool EscreverCampoLivreCodigoBarra(const TblTitulo& ATitulo, TextoFixo& campo) const override;   \
        std::string CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const override;                  \
        void FormatarBoleto(const TblTitulo& ATitulo, std::string& AAgenciaCodigoCedente,                \
                            std::string& ANossoNumero, std::string& ACarteira,                           \
                            std::string& AEspecieDocumento, std::string& AUsoBanco) const override;      \
        bool LerRetorno(ArquivoCobranca& ACobranca, const ReturnLines& Retorno) const override;          \
        bool GerarRemessa(ArquivoCobranca& ACobranca, rtl::TStringList& Remessa) const override;         \
    };
#include "boleto/banks/Bancos.def"

// The factories the registry holds for them (a new instance each).
#define BANCO(code, name, remessa, retorno) std::unique_ptr<rtl::TPersistent> CriarBanco##code();
#include "boleto/banks/Bancos.def"

// Each of them with its factory and its one shared instance, for the table of
// the bank classes by code (boleto/BankTable.h).
std::span<const BancoNosso> NossosBancos();

}  // namespace boleto
