// U_KELVO: the functions that ask the server (the order-category check also
// tells the user why it refuses).
#include "host/U_KELVO.h"

#include "host/TBitmap.h"

#include <cctype>

#include "platform/db/TQuery.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Dialogs.h"

namespace host {

namespace {

// A fresh query on the library's database.
class LibraryQuery : public db::TQuery {
public:
    // The default is "Data_Base", the name Database1 is registered under.
    explicit LibraryQuery(const char* databaseName = "Data_Base") { SetDatabaseName(databaseName); }
    // Returns the query so that calls chain, and each call appends one line to the statement.
    LibraryQuery& Line(std::string line) {
        SQL().Add(std::move(line));
        return *this;
    }
};

}  // namespace

std::string NomeDaEmpresa(double codigo) {
    // Zero and negative codes mean all companies and never reach the server.
    if (codigo <= 0) return "<Todas>";
    LibraryQuery q;
    q.Line("select RAZAO_SOCIAL NOME from KELVO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa");
    q.ParamByName("empresa").SetAsFloat(codigo);
    q.Open();
    return rtl::UpperCase(q.FieldByName("NOME")->AsString());
}

std::string UsuarioBanco() {
    LibraryQuery q;
    // The alias is quoted so the field is found under exactly "USER".
    q.Line("select user \"USER\" from dual");
    q.Open();
    return q.FieldByName("USER")->AsString();
}

void BuscaValor(const std::string& tabela, const std::string& coluna, const std::string& chave,
                const std::string& condicao, const rtl::Variant& valor, rtl::Variant& resultado) {
    LibraryQuery q("data_base");
    q.Line("SELECT " + coluna + " FROM " + tabela + " WHERE " + chave + " = :1");
    if (!condicao.empty()) q.Line("AND (" + condicao + ")");
    // A number is bound as a number: as text in the decimal-comma format the
    // server would read another value ("1,5" is not 1.5). A Null key is bound
    // as empty text, which the server reads as null: it matches no row.
    db::TParam& key = q.ParamByName("1");
    // A Boolean is bound as an integer, so true matches a key of 1.
    switch (valor.Type()) {
        case rtl::VarType::Integer:
        case rtl::VarType::Boolean: key.SetAsInteger(valor.AsInteger()); break;
        case rtl::VarType::Float: key.SetAsFloat(valor.AsFloat()); break;
        case rtl::VarType::DateTime: key.SetAsDateTime(valor.AsDateTime()); break;
        case rtl::VarType::Null:
        case rtl::VarType::Text: key.SetAsString(valor.AsString()); break;
    }
    q.Open();
    // Only the first column of the first row is returned, and any further rows are ignored.
    resultado = q.IsEmpty() ? rtl::Variant() : q.Fields(0)->Value();
}

rtl::Variant ValorConfiguracao(const std::string& coluna) {
    LibraryQuery q("data_base");
    q.Line("SELECT " + coluna + " FROM KELVO.CONFIG_KELVO");
    q.Open();
    return q.IsEmpty() ? rtl::Variant() : q.Fields(0)->Value();
}

rtl::Variant EmpresaAtual() {
    LibraryQuery q;
    q.Line("select KELVO.PKG_KELVO.Get_Empresa EMPRESA from dual");
    q.Open();
    db::TField* field = q.FieldByName("EMPRESA");
    // A null company reads as 0, so this never returns a Null variant.
    return rtl::Variant(static_cast<long long>(field->IsNull() ? 0 : field->AsInteger()));
}

double ProximoSequencial(const std::string& nome) {
    // The name is trimmed before it is pasted into the statement, so " SEQ_X " becomes SEQ_X.
    const std::string name = rtl::Trim(nome);
    try {
        LibraryQuery q;
        q.Line("SELECT " + name + ".NEXTVAL SEQUENCIAL FROM DUAL");
        q.Open();
        return q.FieldByName("SEQUENCIAL")->AsFloat();
    } catch (const std::exception&) {
        // Any failure, whether in the statement or the read, is reported as a missing sequence
        // under the trimmed name.
        throw rtl::Exception("Sequence " + name + " não existe!");
    }
}

rtl::TDateTime DataServidor() {
    LibraryQuery q;
    q.Line("SELECT SYSDATE \"Data\" FROM DUAL");
    q.Open();
    return q.FieldByName("Data")->AsDateTime();
}

bool PossuiRole(const std::string& role) {
    LibraryQuery q;
    q.Line("SELECT name USERNAME, user# USER_ID")
        .Line("    FROM sys.user$")
        .Line("    WHERE exists (select * from sys.sysauth$ privs, sys.user$ role")
        .Line("                          where privs.grantee# = user$.user#")
        .Line("                            and privs.privilege# = role.user#")
        .Line("                            and role.name = :ROLE)")
        .Line("      AND name = USER");
    // The role name is bound, and only grants whose grantee is the connected user's own number
    // match, so a role held only through another role gives false.
    q.ParamByName("ROLE").SetAsString(role);
    q.Open();
    return !q.IsEmpty();
}

std::string RamoAtividade(double codigo) {
    LibraryQuery q;
    q.Line("SELECT RAMO_ATIVIDADE FROM KELVO_FIS.EMPRESA ").Line(" WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA ");
    q.ParamByName("CODIGO_EMPRESA").SetAsFloat(codigo);
    q.Open();
    return q.IsEmpty() ? std::string() : q.FieldByName("RAMO_ATIVIDADE")->AsString();
}

rtl::TStringList LeParametrosSessao() {
    rtl::TStringList lines;
    {
        LibraryQuery q("data_base");
        // The n_value order fixes the order of the returned parameter lines.
        q.Line("select * from kelvo.kelvo_session where name like '*BDE*%' order by n_value");
        q.Open();
        // "*BDE*" is stripped from each name: a row named "*BDE*SERVER NAME" with c_value "ORCL"
        // gives the line "SERVER NAME=ORCL".
        for (q.First(); !q.Eof(); q.Next())
            lines.Add(rtl::StringReplaceAll(q.FieldByName("name")->AsString(), "*BDE*", "") + "=" +
                      q.FieldByName("c_value")->AsString());
    }
    // The reading query was closed when its scope ended, before the rows it read are deleted here.
    LibraryQuery q("data_base");
    q.Line("delete kelvo.kelvo_session where name like '*BDE*%'");
    q.ExecSQL();
    return lines;
}

bool CSTMonofasico(const std::string& cst) {
    LibraryQuery q;
    q.Line("select st.tributacao_monofasica ")
        .Line("  from kelvo_fis.situacao_tributaria st ")
        .Line(" where nvl(st.tributacao_monofasica,0) = 1 ")
        .Line("   and st.codigo_situacao_tributaria   = :codigo_situacao_tributaria");
    q.ParamByName("codigo_situacao_tributaria").SetAsString(cst);
    q.Open();
    // A code shorter than three characters gives false even when the table marks it.
    if (q.IsEmpty() || cst.size() < 3) return false;
    int64_t ending = 0;
    // Only the last two characters decide: "102" gives 2 and true, and "110" gives 10 and false; a
    // non-numeric ending reads as 0 and gives false.
    if (!rtl::TryStrToInt64(cst.substr(cst.size() - 2), ending)) ending = 0;
    return ending == 2 || ending == 15 || ending == 53 || ending == 61;
}

bool RegistroAlterado(db::TDataSet* dataSet) {
    // A null or closed data set never counts as changed.
    if (!dataSet || !dataSet->Active()) return false;
    const db::TDataSetState state = dataSet->State();
    // A record being inserted is current even in an empty data set.
    if (state == db::TDataSetState::Browse && dataSet->IsEmpty()) return false;
    for (int i = 0; i < dataSet->FieldCount(); ++i) {
        const db::TField* field = dataSet->Fields(i);
        // Blob fields are judged only by their modified flag, in every state, so in Browse state
        // only a modified blob gives true.
        if (field->IsBlob()) {
            if (field->Modified()) return true;
        } else if (state == db::TDataSetState::Edit) {
            // Edit compares the text forms of the new and old values, so an edit that restores the
            // old text counts as no change.
            if (field->Value().AsString() != field->OldValue().AsString()) return true;
        } else if (state == db::TDataSetState::Insert) {
            // Insert counts any field that has been given a non-null value.
            if (!field->IsNull()) return true;
        }
    }
    return false;
}

std::unique_ptr<TBitmap> LogotipoEmpresa() {
    try {
        db::TQuery q;
        q.SetDatabaseName("Data_Base");
        q.SQL().Add("SELECT LOGOTIPO FROM KELVO_FIS.EMPRESA");
        q.SQL().Add(" WHERE CODIGO_EMPRESA = KELVO.PKG_KELVO.GET_EMPRESA");
        q.Open();
        if (q.IsEmpty() || q.FieldByName("LOGOTIPO")->IsNull()) return nullptr;
        auto bitmap = std::make_unique<TBitmap>();
        // The blob's bytes are read as a string and handed to the bitmap.
        bitmap->LoadFromBytes(q.FieldByName("LOGOTIPO")->AsString());
        return bitmap;
    } catch (const std::exception&) {
        // Any failure, of the query or of the bitmap load, gives no logo instead of raising.
        return nullptr;
    }
}

bool CategoriaPedidoAtiva(double categoria) {
    // Category 0 means none was chosen, and it is accepted without a query.
    if (categoria == 0) return true;
    db::TQuery q;
    q.SetDatabaseName("Data_Base");
    q.SQL().Add(" Select Ativa ");
    q.SQL().Add("   from kelvo_ven.categoria_pedido ");
    q.SQL().Add("  where sequencial_categoria_pedido = :sequencial_categoria_pedido");
    q.ParamByName("sequencial_categoria_pedido").SetAsFloat(categoria);
    q.Open();
    if (q.IsEmpty()) {
        ui::MessageBox("Categoria não cadastrada!", "Atenção", ui::MB_OK | ui::MB_ICONWARNING);
        return false;
    }
    db::TField* ativa = q.FieldByName("Ativa");
    // A null Ativa counts as 0, so such a category is treated as inactive.
    if ((ativa->IsNull() ? 0 : ativa->AsInteger()) == 0) {
        ui::MessageBox("Atenção! Esta categoria está desativada!", "Atenção", ui::MB_OK | ui::MB_ICONERROR);
        return false;
    }
    return true;
}

}  // namespace host
