// Helpers shared by the item window's areas.
#include "icms/U_Grupo_Icms_Item/Util.h"

#include "forms/C_PesquisaGlobal.h"
#include "forms/C_PesquisaGlobal2.h"
#include "host/U_KELVO.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace icms::item {

double NumberOf(const rtl::Variant& value) {
    // Null reads 0. Text is trimmed and parsed, so " 7 " reads 7 and "abc" reads 0. Any other type
    // goes through AsFloat.
    if (value.IsNull()) return 0;
    if (value.Type() == rtl::VarType::Text) {
        double number = 0;
        return rtl::TryStrToFloat(rtl::Trim(value.AsString()), number) ? number : 0;
    }
    return value.AsFloat();
}

int IntegerOf(const rtl::Variant& value) {
    if (value.IsNull()) return 0;
    // Text goes through NumberOf and then truncates toward zero, so "2.9" reads 2.
    if (value.Type() == rtl::VarType::Text) return static_cast<int>(NumberOf(value));
    return static_cast<int>(value.AsInteger());
}

std::string TrimmedText(const db::TField& field) { return rtl::Trim(field.AsString()); }

rtl::Variant SituacaoTributaria(const std::string& cst, const std::string& column) {
    rtl::Variant result;
    host::BuscaValor("Kelvo_fis.Situacao_Tributaria", column, "codigo_situacao_tributaria", "", rtl::Variant(cst),
                     result);
    return result;
}

bool SituacaoTributariaExiste(const std::string& cst) {
    return !SituacaoTributaria(cst, "codigo_situacao_tributaria").IsNull();
}

void HabilitaDiferimentoDoCst(const std::string& cst, rtl::TComponent* control) {
    // -1 is the flag passed for an empty CST. A CST the table lacks gives Null, which IntegerOf
    // turns into 0.
    int flag = -1;
    if (!cst.empty()) flag = IntegerOf(SituacaoTributaria(cst, "diferimento"));
    host::HabilitaDiferimento(cst, control, flag);
}

rtl::Variant PesquisaGlobal(const std::string& sql, int resultField) {
    // The single shared window is reused, so its statement is cleared and replaced on every call.
    forms::F_PesquisaGlobal->Query->SQL().Clear();
    forms::F_PesquisaGlobal->Query->SQL().Add(sql);
    forms::F_PesquisaGlobal->ResultField = resultField;
    forms::F_PesquisaGlobal->WordSearch = false;
    return forms::F_PesquisaGlobal->Open();
}

rtl::Variant PesquisaGlobal2(const std::string& sql, int resultField) {
    return forms::F_PesquisaGlobal2->Open(sql, resultField, 2, 1, forms::pgWordSearch);
}

void Recusa(const std::string& message, ui::TMsgDlgType type) {
    ui::MessageDlg(message, type, {ui::mbOK});
    // Abort comes after the dialog, so the caller's remaining steps do not run.
    rtl::Abort();
}

}  // namespace icms::item
