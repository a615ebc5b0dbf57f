// The host's freight-bill window.
#include "platform/hostwin/TF_Fretes_CTRC.h"

#include "platform/hostwin/RemoveQuebrasLinha.h"
#include "platform/ui/Handler.h"

namespace hostwin {

namespace {

// The database name every query of the window binds to; it has to be connected before the create
// step opens the company list.
constexpr const char* kDatabaseName = "Data_Base";

// The bill list, one array element per SQL line. The LEFT JOINs keep a bill whose sender,
// recipient, consignee, carrier or driver code matches no row, and leave those columns Null.
constexpr const char* kBillsSql[] = {
    "SELECT F.SEQUENCIAL_CTRC, F.CODIGO_EMPRESA, F.NUMERO_CTRC, F.SITUACAO, F.CODIGO_NATUREZA_OPERACAO,",
    "       F.DATA_EMISSAO,",
    "       R.NOME NOME_REMETENTE, F.PROPRIEDADE_RURAL_REMETENTE, F.ID_PROPRIEDADE_REMETENTE,",
    "       R.ENDERECO END_REMETENTE, R.CIDADE CID_REMETENTE, R.UF UF_REMETENTE,",
    "       R.CPF_CNPJ CPF_CNPJ_REMETENTE, R.RG_INSC RG_INSC_REMETENTE,",
    "       D.NOME NOME_DESTINATARIO, F.PROPRIEDADE_RURAL_DESTINATARIO, F.ID_PROPRIEDADE_DESTINATARIO,",
    "       F.ENDERECO_DESTINATARIO, F.CIDADE_DESTINATARIO, F.UF_DESTINATARIO,",
    "       D.ENDERECO END_DESTIN, D.CIDADE CID_DESTIN, D.UF UF_DESTIN,",
    "       D.CPF_CNPJ CPF_CNPJ_DESTINATARIO, D.RG_INSC RG_INSC_DESTINATARIO,",
    "       C.NOME NOME_CONSIGNATARIO, C.ENDERECO ENDERECO_CONSIGNATARIO,",
    "       C.CIDADE CIDADE_CONSIGNATARIO, C.UF UF_CONSIGNATARIO,",
    "       F.QUEMPAGA, F.SEQUENCIAL_NOTA_SAIDA_FRETE, F.PESO_FRETE, F.VALOR_SUBTOTAL, F.VALOR_SEC_CAT,",
    "       F.VALOR_DESPESAS, F.VALOR_PEDAGIO, F.VALOR_OUTROS, F.VALOR_TOTAL, F.BASE_CALCULO, F.ALIQUOTA,",
    "       F.VALOR_ICMS, F.DESCRICAO_NATUREZA, F.QTDE_VOLUMES, F.ESPECIE, F.PESO_FATURA, F.M3_LITROS,",
    "       F.TOTAL_FATURA, F.NOTA_SAIDA_TRANSPORTADA, F.OBSERVACAO,",
    "       T.RAZAO_SOCIAL RAZAO_SOCIAL_TRANSPORTADORA, T.ENDERECO ENDERECO_TRANSPORTADORA,",
    "       T.CIDADE CIDADE_TRANSPORTADORA, T.CGC CGC_TRANSPORTADORA, T.TELEFONE TELEFONE_TRANSPORTADORA,",
    "       M.NOME NOME_MOTORISTA, M.CNH CNH_MOTORISTA, M.RG RG_MOTORISTA, M.FONE FONE_MOTORISTA,",
    "       M.CPF CPF_MOTORISTA, F.PLACA, F.PLACA_CARRETA, F.CIDADE_PLACA",
    "  FROM KELVO_FIS.FRETE_CTRC F",
    "  LEFT JOIN KELVO_FIS.FRETE_PESSOA R ON R.CODIGO_PESSOA = F.CODIGO_REMETENTE",
    "  LEFT JOIN KELVO_FIS.FRETE_PESSOA D ON D.CODIGO_PESSOA = F.CODIGO_DESTINATARIO",
    "  LEFT JOIN KELVO_FIS.FRETE_PESSOA C ON C.CODIGO_PESSOA = F.CODIGO_CONSIGNATARIO",
    "  LEFT JOIN KELVO_FIS.FRETE_TRANSPORTADORA T ON T.CODIGO_TRANSPORTADORA = F.CODIGO_TRANSPORTADORA",
    "  LEFT JOIN KELVO_FIS.FRETE_MOTORISTA M ON M.CODIGO_MOTORISTA = F.CODIGO_MOTORISTA",
    " WHERE F.CODIGO_EMPRESA = :EMPRESA",
    "   AND F.SITUACAO IN (:Pendentes, :Impressos, :Cancelados)",
    "   AND F.DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL",
    " ORDER BY F.NUMERO_CTRC, F.DATA_EMISSAO",
};

// The companies offered by the combo, sorted by name so that the list reads alphabetically.
constexpr const char* kCompaniesSql[] = {
    "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL",
    "  FROM KELVO_FIS.EMPRESA",
    " ORDER BY RAZAO_SOCIAL",
};

// NVL takes the property's CNPJ when it has one, else the owning person's CPF or CNPJ. The LEFT
// JOIN keeps a property whose person code matches no row.
constexpr const char* kRuralPropertySql[] = {
    "SELECT PR.NOME_PROPRIEDADE PROPRIEDADE, PR.CIDADE, PR.UF,",
    "       NVL(PR.CNPJ, P.CPF_CNPJ) CPF, PR.INSCRICAO_PRODUTOR INSCRICAO",
    "  FROM KELVO_FIS.FRETE_PROPRIEDADE_RURAL PR",
    "  LEFT JOIN KELVO_FIS.FRETE_PESSOA P ON P.CODIGO_PESSOA = PR.CODIGO_PESSOA",
    " WHERE PR.ID_PROPRIEDADE = :Propriedade",
};

// Builds a query owned by owner, so it is freed with the window. Its SQL is added line by line in
// the array's order, and N lets it take each fixed SQL array whole.
template <size_t N>
db::TQuery* NewQuery(rtl::TComponent* owner, const char* name, const char* const (&lines)[N]) {
    auto* query = new db::TQuery(owner);
    query->SetName(name);
    query->SetDatabaseName(kDatabaseName);
    for (const char* line : lines) query->SQL().Add(line);
    return query;
}

// Where a control of the window stands.
struct Place {
    // Client coordinates and size inside the form, handed to SetBounds in this order.
    int left, top, width, height;
};

// The control is owned by the form and parented on it, so the form both frees it and shows it. The
// caption is set only when one is given; the grid, combo and date editors pass none.
template <class Control>
Control* NewControl(ui::TForm* form, const char* name, Place at, const char* caption = nullptr) {
    auto* control = new Control(form);
    control->SetName(name);
    control->SetParent(form);
    control->SetBounds(at.left, at.top, at.width, at.height);
    if (caption) control->SetCaption(caption);
    return control;
}

// Gives the code when the box is ticked, else one blank. With only Pendentes ticked, the query
// asks for SITUACAO IN ('P', ' ', ' ').
const char* SituationParam(const ui::TCheckBox& box, const char* code) { return box.Checked() ? code : " "; }

}  // namespace

TF_Fretes_CTRC::TF_Fretes_CTRC(rtl::TComponent* owner) : ui::TForm(owner) {
    SetName("F_Fretes_CTRC");
    SetCaption("Conhecimento de Transportes Rodoviário de Cargas");
    // The filter along the top (company and period, then the situations),
    // the bill list below it.
    SetClientSize(760, 480);

    // The bill query feeds the grid through DS_Fretes. It stays closed until AtualizaFretes sets
    // its parameters and opens it.
    Q_Fretes = NewQuery(this, "Q_Fretes", kBillsSql);
    DS_Fretes = new db::TDataSource(this);
    DS_Fretes->SetName("DS_Fretes");
    DS_Fretes->SetDataSet(Q_Fretes);
    DBGrid1 = NewControl<ui::TDBGrid>(this, "DBGrid1", {0, 62, 760, 418});
    DBGrid1->SetDataSource(DS_Fretes);
    // Adds multi-select and whole-row selection to the grid's existing options, so the user can
    // tick several bills at once.
    DBGrid1->SetOptions(DBGrid1->Options() | ui::dgMultiSelect | ui::dgRowSelect);
    DBGrid1->SetReadOnly(true);

    Q_Empresas = NewQuery(this, "Q_Empresas", kCompaniesSql);
    DS_Empresas = new db::TDataSource(this);
    DS_Empresas->SetName("DS_Empresas");
    DS_Empresas->SetDataSet(Q_Empresas);
    // The combo's key value is the chosen CODIGO_EMPRESA, which AtualizaFretes reads for the
    // company parameter.
    DBLookupComboBox1 = NewControl<ui::TDBLookupComboBox>(this, "DBLookupComboBox1", {8, 8, 320, 21});
    DBLookupComboBox1->SetListSource(DS_Empresas);
    DBLookupComboBox1->SetKeyField("CODIGO_EMPRESA");
    DBLookupComboBox1->SetListField("RAZAO_SOCIAL");

    cbPendentes = NewControl<ui::TCheckBox>(this, "cbPendentes", {8, 38, 90, 17}, "Pendentes");
    cbPendentes->SetChecked(true);
    cbImpressos = NewControl<ui::TCheckBox>(this, "cbImpressos", {106, 38, 90, 17}, "Impressos");
    cbCancelados = NewControl<ui::TCheckBox>(this, "cbCancelados", {204, 38, 90, 17}, "Cancelados");
    // The issue-date period: the first editor gives DATA_INICIAL and the second DATA_FINAL, and
    // BETWEEN includes both ends.
    AdrockDateTimeEdit1 = NewControl<ui::TcxDateEdit>(this, "AdrockDateTimeEdit1", {336, 8, 100, 21});
    AdrockDateTimeEdit2 = NewControl<ui::TcxDateEdit>(this, "AdrockDateTimeEdit2", {444, 8, 100, 21});

    // The form's settings: preview first, from which the user prints.
    RDprint1 = new dotmatrix::DotMatrixPrinter(this);
    RDprint1->SetName("RDprint1");
    RDprint1->SetTitle("Emissão dos Fretes");
    RDprint1->SetPreview(true);
    RDprint = new dotmatrix::DotMatrixPrinter(this);
    RDprint->SetName("RDprint");

    Q_PropriedadeRural = NewQuery(this, "Q_PropriedadeRural", kRuralPropertySql);
    // Bound here, so the handler runs only once every member above has been built.
    OnCreate = ui::Handler(this, &TF_Fretes_CTRC::FormCreate);
}

void TF_Fretes_CTRC::FormCreate(rtl::TComponent*) { Q_Empresas->Open(); }

void TF_Fretes_CTRC::AtualizaFretes() {
    // Closed first so that the new parameter values take effect when the query reopens.
    Q_Fretes->Close();
    Q_Fretes->ParamByName("Pendentes").SetAsString(SituationParam(*cbPendentes, "P"));
    Q_Fretes->ParamByName("Impressos").SetAsString(SituationParam(*cbImpressos, "I"));
    Q_Fretes->ParamByName("Cancelados").SetAsString(SituationParam(*cbCancelados, "C"));
    // The company code goes to the query as a number, read from the combo's key value.
    Q_Fretes->ParamByName("Empresa").SetAsFloat(DBLookupComboBox1->KeyValue().AsFloat());
    Q_Fretes->ParamByName("Data_Inicial").SetAsDateTime(AdrockDateTimeEdit1->Date());
    Q_Fretes->ParamByName("Data_Final").SetAsDateTime(AdrockDateTimeEdit2->Date());
    Q_Fretes->Open();
}

std::string TF_Fretes_CTRC::RemoveQuebrasLinha(const std::string& text) const { return hostwin::RemoveQuebrasLinha(text); }

}  // namespace hostwin
