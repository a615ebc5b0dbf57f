// The lookup of bank classes by code.
#include "boleto/BankDispatch.h"

#include "boleto/BancoDoTitulo.h"
#include "boleto/BankTable.h"
#include "boleto/FieldText.h"
#include "boleto/TblTitulo.h"

namespace boleto {

std::string CodigoBancoAjustado(std::string_view codigo) {
    // A code of three digits, as every bank keeps its own, fits as it is.
    if (codigo.size() == 3 && SoDigitos(codigo)) return std::string(codigo);
    // Anything else goes through AjustaCampo(codigo, 3, false, '0'). For example, "341" returns
    // unchanged at the check above.
    return AjustaCampo(codigo, 3, false, '0');
}

std::string NomeClasseBanco(std::string_view codigo) {
    // For example, "341" gives "TblBanco341", a class name the rule files define.
    std::string name = "TblBanco";
    name += codigo;
    return name;
}

std::unique_ptr<rtl::TPersistent> CriarBanco(std::string_view codigo) {
    // Creates the class registered under that name; the caller owns the result.
    return rtl::CreateRegisteredObject(NomeClasseBanco(codigo));
}

const BancoDoTitulo& BancoDoTitulo::Para(std::string_view codigo) {
    unsigned long geracao = rtl::ClassRegistryGeneration();
    // A hit needs all three: a finished entry, the same registry generation, and the same code
    // text compared as given, before fitting.
    if (valido_ && geracao == geracao_ && codigo == codigo_) return *this;
    // Cleared first, so that a failure below leaves no half-made entry.
    valido_ = false;
    banco_ = nullptr;
    criado_.reset();
    campoLivre_ = nullptr;
    digito_ = nullptr;
    codigo_.assign(codigo);
    std::string ajustado = CodigoBancoAjustado(codigo);  // always three characters
    ajustado.copy(ajustado_, 3);
    // Only 229 is renamed; every other code keeps its fitted form in Mapeado.
    if (ajustado == "229") std::string_view("237").copy(mapeado_, 3);
    else ajustado.copy(mapeado_, 3);
    if (const BancoRegistrado* nosso = BancoDoCodigo(ajustado)) {
        // A table class is shared, so criado_ stays empty and nothing is owned.
        banco_ = nosso->instancia;
        campoLivre_ = nosso->campoLivre;
        digito_ = nosso->digito;
    } else {
        criado_ = CriarBanco(ajustado);
        banco_ = criado_.get();
        // For a created class, each operation is a dynamic_cast, which is nullptr when the class
        // lacks it or creation gave nullptr.
        campoLivre_ = dynamic_cast<const GetCampoLivreCodigoBarraOperation*>(banco_);
        digito_ = dynamic_cast<const CalcularDigitoNossoNumeroOperation*>(banco_);
    }
    // Generation and validity are set last, so an exception above leaves valido_ false.
    geracao_ = geracao;
    valido_ = true;
    return *this;
}

void FormatarBoletoDoBanco(const TblTitulo& titulo, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                           std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) {
    // This path keeps no cache: each call resolves the code again.
    const std::string codigo = CodigoBancoAjustado(titulo.Cedente().ContaBancaria().Banco().Codigo());
    // Declared outside the if, so a created instance lives until FormatarBoleto below has
    // returned.
    std::unique_ptr<rtl::TPersistent> criado;
    const FormatarBoletoOperation* operation = nullptr;
    if (const BancoRegistrado* nosso = BancoDoCodigo(codigo)) {
        operation = nosso->formatar;
    } else {
        criado = CriarBanco(codigo);
        operation = dynamic_cast<const FormatarBoletoOperation*>(criado.get());
    }
    // Without a class or the operation, every output is left untouched.
    if (operation == nullptr) return;
    operation->FormatarBoleto(titulo, AAgenciaCodigoCedente, ANossoNumero, ACarteira, AEspecieDocumento, AUsoBanco);
}

}  // namespace boleto
