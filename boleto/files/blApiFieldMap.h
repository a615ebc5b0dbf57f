// Field map of the outside bank-slip registration API (PlugBoleto).
//
// A caller that builds the service's JSON requests looks here for each request
// field's name, its JSON type and the column of the slip data set that feeds
// it. The five tables are filled once when the library loads
// (InitializeApiFieldMap) and freed when it unloads (FinalizeApiFieldMap);
// in between they are read only. A look-up by key gives the first item with
// that key (keys repeat: 26 title fields have the empty key).
//
//   const TDeDadosParaJSON* m = ListaCamposConvenio->Find("ConvenioUtilizaVan");
//   m->TipoDoCampoJSON() == TJSONTipoCampo::tpBoolean
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace boleto {

enum class TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

// One mapping: dataset column (empty when none feeds the field), API field, type.
class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(std::string ANomeColunaDataSet, std::string ANomeColunaAPI, TJSONTipoCampo ATipoDoCampoJSon);

    const std::string& NomeColunaDataSet() const { return nomeColunaDataSet_; }
    const std::string& NomeColunaAPI() const { return nomeColunaAPI_; }
    TJSONTipoCampo TipoDoCampoJSON() const { return tipoDoCampoJSON_; }
    void SetNomeColunaDataSet(std::string value) { nomeColunaDataSet_ = std::move(value); }
    void SetNomeColunaAPI(std::string value) { nomeColunaAPI_ = std::move(value); }
    void SetTipoDoCampoJSON(TJSONTipoCampo value) { tipoDoCampoJSON_ = value; }

private:
    std::string nomeColunaDataSet_;
    std::string nomeColunaAPI_;
    TJSONTipoCampo tipoDoCampoJSON_;
};

// A table: keyed items in their order, each owning its mapping.
class TListaCampos {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    const std::string& Key(int index) const { return items_.at(static_cast<size_t>(index)).key; }
    const TDeDadosParaJSON& Object(int index) const { return *items_.at(static_cast<size_t>(index)).mapping; }
    // Index of the first item with that key (exact comparison); -1 when none.
    int IndexOf(std::string_view key) const;
    // The first item's mapping with that key, or nullptr.
    const TDeDadosParaJSON* Find(std::string_view key) const;

    void Add(std::string key, std::unique_ptr<TDeDadosParaJSON> mapping);

private:
    struct Item {
        std::string key;
        std::unique_ptr<TDeDadosParaJSON> mapping;
    };
    std::vector<Item> items_;
};

// The five tables; null before InitializeApiFieldMap and after FinalizeApiFieldMap.
extern TListaCampos* ListaCamposTitulo;
extern TListaCampos* ListaCamposImpressao;
extern TListaCampos* ListaCamposCedente;
extern TListaCampos* ListaCamposConta;
extern TListaCampos* ListaCamposConvenio;

// Builds the five tables (once; a second call changes nothing).
void InitializeApiFieldMap();
// Frees the five tables in their order and clears the variables; a table
// already cleared is passed over.
void FinalizeApiFieldMap();

}  // namespace boleto
