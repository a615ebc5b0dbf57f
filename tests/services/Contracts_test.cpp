// The clients' data contracts: their fields, _Specified flags and what they
// free. Run under the sanitizers, a leak or a double free fails here too.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "services/WSIntegracaoRavex.h"
#include "services/WS_CEP.h"
#include "services/WS_MDE.h"
#include "services/WS_PamCard.h"

namespace {

namespace rv = services::ravex;
using soap::TypeOf;

// Counts the objects freed while it lives.
class FreedCounter {
public:
    // The observer is global: the counter saves the one in place and its destructor puts it back,
    // so freed counts only objects destroyed while this counter lives.
    FreedCounter() { previous_ = soap::TRemotable::SetDestroyObserver(&Count, this); }
    ~FreedCounter() { soap::TRemotable::SetDestroyObserver(previous_); }
    int freed = 0;

private:
    // Count is a plain function, so the counter travels as self and is cast back.
    static void Count(const soap::TRemotable*, void* self) { ++static_cast<FreedCounter*>(self)->freed; }
    soap::TRemotable::DestroyObserver previous_ = nullptr;
};

// RavexTypeClasses registers the unit into a registry of its own and keeps the class entries whose
// type has no parent; classes derived from another are left out.
std::vector<const soap::TypeInfo*> RavexTypeClasses() {
    soap::Registries registries;
    rv::RegisterUnit(registries);
    std::vector<const soap::TypeInfo*> classes;
    for (const soap::RemotableTypeEntry& entry : registries.Types().Entries())
        if (entry.isClass && !entry.type->parent)
            classes.push_back(entry.type);
    return classes;
}

TEST(RavexContracts, HaveTheirFieldsAndOptionalFlags) {
    std::vector<const soap::TypeInfo*> classes = RavexTypeClasses();
    EXPECT_EQ(classes.size(), 31u);  // and four element classes
    std::size_t fields = 0, optional = 0;
    for (const soap::TypeInfo* cls : classes)
        for (const soap::FieldInfo& field : cls->fields) {
            ++fields;
            // Each optional field must carry a specified flag, which is what its _Specified getter
            // reads.
            if (field.flags & soap::IS_OPTN) {
                ++optional;
                EXPECT_NE(field.specified, nullptr) << cls->name << "." << field.name;
            }
        }
    EXPECT_EQ(fields, 346u);
    EXPECT_EQ(optional, 200u);
}

TEST(RavexContracts, NewContractsStoreNoOptionalFieldAndFreeOnlyThemselves) {
    for (const soap::TypeInfo* cls : RavexTypeClasses()) {
        SCOPED_TRACE(std::string(cls->name));
        FreedCounter counter;
        soap::TRemotable* object = soap::CreateObject(*cls);
        ASSERT_NE(object, nullptr);
        for (const soap::FieldInfo& field : cls->fields)
            EXPECT_EQ(soap::FieldStored(*object, field), (field.flags & soap::IS_OPTN) == 0) << field.name;
        delete object;
        // Nothing has been set, so deleting the object frees only itself.
        EXPECT_EQ(counter.freed, 1);
    }
}

TEST(RavexContracts, OnlyContractsWithObjectOrArrayFieldsOwnSomething) {
    std::vector<std::string> owners;
    for (const soap::TypeInfo* cls : RavexTypeClasses())
        for (const soap::FieldInfo& field : cls->fields)
            if (field.release || field.kind == soap::TypeKind::XmlDocument) {
                owners.emplace_back(cls->name);
                break;
            }
    // Every class but Retorno2, StatusVeiculo2, sgrCancelaProgramacaoResult2, Pessoa and Transportadora.
    EXPECT_EQ(owners.size(), 26u);
    for (const char* plain : {"Retorno2", "StatusVeiculo2", "sgrCancelaProgramacaoResult2", "Pessoa", "Transportadora"})
        EXPECT_EQ(std::find(owners.begin(), owners.end(), plain), owners.end()) << plain;
}

TEST(RavexContracts, DestroyingATripFreesItsWholeTree) {
    FreedCounter counter;
    auto* viagem = new rv::Viagem;
    viagem->SetEstimativaInicio(new soap::TXSDateTime(45000));
    viagem->SetPeso(new soap::TXSDecimal("12.5"));
    rv::ArrayOfEntrega entregas;
    // 3 counts the trip and its date and decimal. Each note adds 5: the note, its date, its item
    // and the item's decimal and date. Each delivery adds 2: itself and its latitude. In all 3 +
    // 2*(2 + 2*5) = 27.
    int created = 3;
    for (int e = 0; e < 2; ++e) {
        auto* entrega = new rv::Entrega;
        entrega->SetLatitude(new soap::TXSDecimal("-20.1"));
        rv::ArrayOfNotaFiscal notas;
        for (int n = 0; n < 2; ++n) {
            auto* nota = new rv::NotaFiscal;
            nota->SetEstimativaFim(new soap::TXSDateTime(45001));
            rv::ArrayOfItem itens;
            auto* item = new rv::Item;
            item->SetQuantidade(new soap::TXSDecimal("3"));
            item->SetValidoAte(new soap::TXSDateTime(45100));
            itens.Add(item);
            // The null slot is skipped when the tree is freed, so it adds nothing to created.
            itens.Add(nullptr);  // an empty slot is skipped
            nota->SetItens(std::move(itens));
            notas.Add(nota);
            created += 5;
        }
        entrega->SetNotasFiscais(std::move(notas));
        entregas.Add(entrega);
        created += 2;
    }
    viagem->SetEntregas(std::move(entregas));
    EXPECT_TRUE(viagem->Entregas_Specified());
    delete viagem;
    EXPECT_EQ(counter.freed, created);
}

TEST(RavexContracts, ReleaseTheirDatasetSchemaOnce) {
    soap::IXMLDocument schema = soap::NewXMLDocument("<xs:schema/>");
    {
        rv::ReturnDataset untouched;
        EXPECT_EQ(untouched.schema(), nullptr);
        rv::ReturnDataset2 holding;
        holding.Setschema(schema);
        // The document is shared: while holding keeps it there are 2 uses, and after the block
        // only this variable holds it, so it was released exactly once.
        EXPECT_EQ(schema.use_count(), 2);
    }
    EXPECT_EQ(schema.use_count(), 1);
}

TEST(RavexContracts, ElementClassFreesWhatItsTypeClassHolds) {
    FreedCounter counter;
    auto* result = new rv::sgrRetornaReservasClienteResult;
    auto* reservas = new rv::sgrRetornaReservasCliente;
    reservas->SetTable(rv::ArrayOfTable1{new rv::Table1});
    result->SetsgrRetornaReservasCliente(reservas);
    delete result;
    // The table, the inner contract and the result make 3 objects freed.
    EXPECT_EQ(counter.freed, 3);
}

TEST(RavexContracts, SpecifiedFollowsTheSettersNotTheValues) {
    rv::ViagemPlanejada planejada;
    planejada.SetEntregas(rv::ArrayOfEntregaPlanejada());
    // Specified is set by the setter, so even an empty list is stored.
    EXPECT_TRUE(planejada.Entregas_Specified());  // an empty list is stored

    rv::NotaFiscal nota;
    const soap::TypeInfo& type = TypeOf<rv::NotaFiscal>();
    // fields[2] is Serie, which is nillable and stored without being set; fields[1] is Numero,
    // which is optional and unstored until set.
    EXPECT_TRUE(soap::FieldStored(nota, type.fields[2]));   // Serie, nillable: always stored
    EXPECT_FALSE(soap::FieldStored(nota, type.fields[1]));  // Numero, optional, never set
    // An empty string still marks Numero as specified.
    nota.SetNumero("");
    EXPECT_TRUE(nota.Numero_Specified());
}

TEST(PamCardContracts, ListFieldsOnlyOnceSet) {
    FreedCounter counter;
    auto* request = new services::pamcard::requestTO;
    EXPECT_FALSE(request->fields_Specified());
    request->Setfields(services::pamcard::responseTO());
    EXPECT_TRUE(request->fields_Specified());

    auto* field = new services::pamcard::fieldTO;
    field->Setkey("viagem.id");
    EXPECT_TRUE(field->key_Specified());
    EXPECT_FALSE(field->value_Specified());
    // The new list replaces the empty one and owns its two fields, so deleting the request frees 3
    // objects: the request and both fields.
    request->Setfields(services::pamcard::responseTO{field, new services::pamcard::fieldTO});
    EXPECT_EQ(TypeOf<services::pamcard::requestTO>().fields[1].flags, 15u);
    delete request;
    EXPECT_EQ(counter.freed, 3);
}

TEST(RecordContracts, HaveNoOptionalFields) {
    // Records from the two postcode and invoice services have no flags and no release function on
    // any field, so nothing in them is optional or owned.
    for (const soap::TypeInfo* cls : {&TypeOf<services::ws_cep::CepStruct>(), &TypeOf<services::ws_mde::NFeStruct>()})
        for (const soap::FieldInfo& field : cls->fields) {
            EXPECT_EQ(field.flags, 0u) << cls->name << "." << field.name;
            EXPECT_EQ(field.release, nullptr) << cls->name << "." << field.name;
        }
    EXPECT_EQ(TypeOf<services::ws_mde::NFeStruct>().fields.size(), 14u);
    EXPECT_EQ(TypeOf<services::ws_mde::NFeStruct>().fields[9].kind, soap::TypeKind::Int32);
}

}  // namespace
