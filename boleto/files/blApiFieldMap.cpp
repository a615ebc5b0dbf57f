// Field map of the outside bank-slip registration API.
#include "boleto/files/blApiFieldMap.h"

namespace boleto {

// Each table is created by InitializeApiFieldMap and reset to null by FinalizeApiFieldMap.
TListaCampos* ListaCamposTitulo = nullptr;
TListaCampos* ListaCamposImpressao = nullptr;
TListaCampos* ListaCamposCedente = nullptr;
TListaCampos* ListaCamposConta = nullptr;
TListaCampos* ListaCamposConvenio = nullptr;

TDeDadosParaJSON::TDeDadosParaJSON(std::string ANomeColunaDataSet, std::string ANomeColunaAPI,
                                   TJSONTipoCampo ATipoDoCampoJSon)
    : nomeColunaDataSet_(std::move(ANomeColunaDataSet)),
      nomeColunaAPI_(std::move(ANomeColunaAPI)),
      tipoDoCampoJSON_(ATipoDoCampoJSon) {}

int TListaCampos::IndexOf(std::string_view key) const {
    // A linear scan with exact comparison that returns at the first match. Because of this, a
    // repeated key always resolves to the item added first.
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].key == key) return static_cast<int>(i);
    return -1;
}

const TDeDadosParaJSON* TListaCampos::Find(std::string_view key) const {
    int index = IndexOf(key);
    // The pointer is to the mapping the table owns, so it stays valid only as long as the table.
    return index < 0 ? nullptr : items_[static_cast<size_t>(index)].mapping.get();
}

void TListaCampos::Add(std::string key, std::unique_ptr<TDeDadosParaJSON> mapping) {
    // Add appends without looking for the key, so duplicates are kept in their order.
    items_.push_back({std::move(key), std::move(mapping)});
}

namespace {

// Tables keyed by their dataset column carry the full mapping; the others are
// keyed by the API field and carry only the type.
void AddByColumn(TListaCampos& table, const char* column, const char* api, TJSONTipoCampo type) {
    // In a column-keyed table the key is the dataset column, and the mapping holds both the column
    // and the API name.
    table.Add(column, std::make_unique<TDeDadosParaJSON>(column, api, type));
}

void AddByApiField(TListaCampos& table, const char* api, TJSONTipoCampo type) {
    // In an API-keyed table the key is the API name, and the mapping's two names are empty; only
    // its type is used.
    table.Add(api, std::make_unique<TDeDadosParaJSON>("", "", type));
}

void Free(TListaCampos*& table) {
    // Deleting a null pointer does nothing, so a table that is already cleared is passed over.
    delete table;  // the items own their mappings; destructors never throw
    table = nullptr;
}

}  // namespace

void InitializeApiFieldMap() {
    // Only the first table is checked. This is enough because all five are created together below.
    if (ListaCamposTitulo) return;
    using enum TJSONTipoCampo;
    ListaCamposTitulo = new TListaCampos;
    ListaCamposImpressao = new TListaCampos;
    ListaCamposCedente = new TListaCampos;
    ListaCamposConta = new TListaCampos;
    ListaCamposConvenio = new TListaCampos;
// Each macro turns one entry of the .def file into an Add on its table, so the tables keep the
// order of that file.
#define CAMPO_TITULO(coluna, api, tipo) AddByColumn(*ListaCamposTitulo, coluna, api, tipo);
#define CAMPO_IMPRESSAO(coluna, api, tipo) AddByColumn(*ListaCamposImpressao, coluna, api, tipo);
#define CAMPO_CEDENTE(api, tipo) AddByApiField(*ListaCamposCedente, api, tipo);
#define CAMPO_CONTA(api, tipo) AddByApiField(*ListaCamposConta, api, tipo);
#define CAMPO_CONVENIO(api, tipo) AddByApiField(*ListaCamposConvenio, api, tipo);
#include "boleto/files/blApiFieldMap.def"
}

void FinalizeApiFieldMap() {
    Free(ListaCamposTitulo);
    Free(ListaCamposImpressao);
    Free(ListaCamposCedente);
    Free(ListaCamposConta);
    Free(ListaCamposConvenio);
}

}  // namespace boleto
