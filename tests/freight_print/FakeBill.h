// A bill for the layout tests: fields by name, rural properties by id, and a
// count of the property look-ups.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "freight_print/BillSource.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace freight_print::testing {

class FakeBill : public BillSource {
public:
    // properties defaults to empty; then every Property call records its id and returns an empty
    // RuralProperty.
    FakeBill(std::map<std::string, rtl::Variant> fields, std::map<int, RuralProperty> properties = {})
        : fields_(std::move(fields)), properties_(std::move(properties)) {}

    rtl::Variant Field(std::string_view name) const override {
        // Field upper-cases the requested name before the look-up, so a lookup for "numero_ctrc"
        // finds the key "NUMERO_CTRC". Only keys stored in upper case can ever be found.
        auto it = fields_.find(rtl::UpperCase(name));
        // A name that is not stored throws rtl::EDatabaseError. The AMissingFieldIsAnError test
        // relies on this: a bill holding only NUMERO_CTRC makes the layout throw at its first
        // other field.
        if (it == fields_.end()) throw rtl::EDatabaseError("Field '" + std::string(name) + "' not found");
        return it->second;
    }
    RuralProperty Property(const rtl::Variant& id) override {
        // The id is recorded before the search, so ids with no property are counted too. lookups
        // keeps every call in order and is never cleared, which lets a test check both how many
        // look-ups a layout made and which ids it asked for.
        lookups.push_back(id);
        // The id is converted with AsInteger, so the sample's 11.0 becomes 11 and finds "Fazenda
        // Boa Esperança". An id that is not in the map yields a default-constructed RuralProperty.
        auto it = properties_.find(static_cast<int>(id.AsInteger()));
        return it == properties_.end() ? RuralProperty{} : it->second;
    }
    // Set stores the name exactly as given, without upper-casing it. A later Field call finds the
    // value only if the name was already upper case. Assigning to an existing key replaces its
    // value, which is how tests vary QUEMPAGA or the rural flags.
    void Set(const std::string& name, rtl::Variant value) { fields_[name] = std::move(value); }

    std::vector<rtl::Variant> lookups;

private:
    std::map<std::string, rtl::Variant> fields_;
    std::map<int, RuralProperty> properties_;
};

// Every field either layout reads, for a bill whose recipient sits on a rural
// property and has a delivery address and state but no delivery city.
inline FakeBill SampleBill() {
    using rtl::Variant;
    // Only the recipient is rural, with property 11. The sender's property id is Null and its flag
    // is 0, so the Oskelund test expects a single look-up, for id 11. Property 10 is used once a
    // test marks the sender as rural.
    return FakeBill(
        {
            {"NUMERO_CTRC", 1234},
            {"CODIGO_NATUREZA_OPERACAO", "5353"},
            {"DATA_EMISSAO", Variant::FromDateTime(45356)},  // 05/03/2024
            {"NOME_REMETENTE", "Agropecuária Três Lagoas"},
            {"PROPRIEDADE_RURAL_REMETENTE", 0.0},
            {"ID_PROPRIEDADE_REMETENTE", Variant()},
            {"END_REMETENTE", "BR-262 km 12"},
            {"CID_REMETENTE", "Três Lagoas"},
            {"UF_REMETENTE", "MS"},
            {"CPF_CNPJ_REMETENTE", "12.345.678/0001-90"},
            {"RG_INSC_REMETENTE", "28.123.456-7"},
            {"NOME_DESTINATARIO", "Fazenda Feliz"},
            {"PROPRIEDADE_RURAL_DESTINATARIO", 1.0},
            {"ID_PROPRIEDADE_DESTINATARIO", 11.0},
            {"ENDERECO_DESTINATARIO", "Estrada 3, lote 8"},
            {"CIDADE_DESTINATARIO", Variant()},
            {"UF_DESTINATARIO", "GO"},
            {"END_DESTIN", "Rua X, 1"},
            {"CID_DESTIN", "Cidade X"},
            {"UF_DESTIN", "SP"},
            {"CPF_CNPJ_DESTINATARIO", "999.999.999-99"},
            {"RG_INSC_DESTINATARIO", "88.888.888-8"},
            {"NOME_CONSIGNATARIO", "Frigorífico Pantanal"},
            {"ENDERECO_CONSIGNATARIO", "Av. Industrial, 1500"},
            {"CIDADE_CONSIGNATARIO", "Cuiabá"},
            {"UF_CONSIGNATARIO", "MT"},
            {"QUEMPAGA", 0.0},
            {"SEQUENCIAL_NOTA_SAIDA_FRETE", 5001.0},
            {"PESO_FRETE", 12500.0},
            {"VALOR_SUBTOTAL", 1650.0},
            {"VALOR_SEC_CAT", 15.0},
            {"VALOR_DESPESAS", 120.0},
            {"VALOR_PEDAGIO", 38.5},
            {"VALOR_OUTROS", Variant()},
            {"VALOR_TOTAL", 1850.0},
            {"BASE_CALCULO", 1850.0},
            {"ALIQUOTA", 12.0},
            {"VALOR_ICMS", 222.0},
            {"DESCRICAO_NATUREZA", "Carne bovina"},
            {"QTDE_VOLUMES", 24.0},
            {"ESPECIE", "Caixas"},
            {"PESO_FATURA", 12480.5},
            {"M3_LITROS", 32.5},
            {"TOTAL_FATURA", 45890.75},
            {"NOTA_SAIDA_TRANSPORTADA", 88123.0},
            {"OBSERVACAO", "  Entregar até 18h\r\nLigar antes\nDoca 3  "},
            {"RAZAO_SOCIAL_TRANSPORTADORA", "Transportes Rápido Oeste"},
            {"NOME_MOTORISTA", "Antônio Pereira"},
            {"ENDERECO_TRANSPORTADORA", "Av. Duque de Caxias, 3000"},
            {"CNH_MOTORISTA", "01234567890"},
            {"RG_MOTORISTA", "1.234.567"},
            {"CIDADE_TRANSPORTADORA", "Campo Grande"},
            {"PLACA", "HTR-4521"},
            {"PLACA_CARRETA", "HTR-4522"},
            {"CGC_TRANSPORTADORA", "55.666.777/0001-88"},
            {"TELEFONE_TRANSPORTADORA", "(67) 3321-4455"},
            {"CIDADE_PLACA", "Campo Grande"},
            {"FONE_MOTORISTA", "(67) 99988-7766"},
            {"CPF_MOTORISTA", "987.654.321-00"},
        },
        {{11, {"Fazenda Boa Esperança", "Ribas do Rio Pardo", "MS", "12.345.678/0002-71", "28.999.000-5"}},
         {10, {"Fazenda Santa Rita", "Aquidauana", "MS", "123.456.789-09", "28.777.888-0"}}});
}

}  // namespace freight_print::testing
