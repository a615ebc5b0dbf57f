// The contract classes: empty on creation, setters that set the _Specified
// flag, and destruction that frees exactly what a contract owns, in order.
#include "tms/service/WireTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tms/service/RuntimeTypes.h"
#include "tms/service/WireTypeInfo.h"

namespace tms::service {
namespace {

using namespace wire;

// Records the objects freed, in order, while it lives.
class DestroyLog {
public:
    // Installs Record as the destroy observer for the log's lifetime and keeps the previous
    // observer, which the destructor puts back, so logs can nest.
    DestroyLog() { previous_ = soap::TRemotable::SetDestroyObserver(&Record, this); }
    ~DestroyLog() { soap::TRemotable::SetDestroyObserver(previous_); }
    const std::vector<const soap::TRemotable*>& Freed() const { return freed_; }

private:
    // The observer is a plain function with a context pointer, and self carries the DestroyLog
    // back to it.
    static void Record(const soap::TRemotable* object, void* self) {
        static_cast<DestroyLog*>(self)->freed_.push_back(object);
    }
    soap::TRemotable::DestroyObserver previous_;
    std::vector<const soap::TRemotable*> freed_;
};

// Each contract's runtime description must mirror its declared row field by field, in order. There
// is a specified-flag hook exactly for optional fields and a release hook exactly for fields
// holding owned objects. The type accessor yields the field type's runtime description, or is null
// where RuntimeTypeOf gives none.
TEST(WireTypes, RuntimeDescriptionsMatchTheDeclarations) {
    for (const TypeRow& type : AllTypes()) {
        if (type.kind != RowKind::Contract) continue;
        const soap::TypeInfo& runtime = *RuntimeTypeOf(type.id);
        EXPECT_EQ(runtime.name, type.identifier);
        ASSERT_EQ(runtime.fields.size(), type.fields.size()) << type.identifier;
        for (std::size_t i = 0; i < type.fields.size(); ++i) {
            const FieldRow& field = type.fields[i];
            const soap::FieldInfo& rt = runtime.fields[i];
            EXPECT_EQ(rt.name, field.name) << type.identifier;
            EXPECT_EQ(rt.flags, field.options) << type.identifier << "." << field.name;
            EXPECT_EQ(rt.specified != nullptr, field.optional()) << type.identifier << "." << field.name;
            EXPECT_EQ(rt.release != nullptr, HoldsOwnedObject(field.type)) << type.identifier << "." << field.name;
            const soap::TypeInfo* fieldType = RuntimeTypeOf(field.type);
            // rt.type is a function returning a reference, so it is called only when it is set.
            EXPECT_EQ(rt.type ? &rt.type() : nullptr, fieldType) << type.identifier << "." << field.name;
        }
        // The element class adds no fields of its own and names the type class as its parent.
        const soap::TypeInfo& element = *RuntimeElementOf(type.id);
        EXPECT_TRUE(element.fields.empty());
        ASSERT_NE(element.parent, nullptr);
        EXPECT_EQ(&element.parent(), &runtime);
    }
}

// Both the type class and the element class are created from their descriptions. A fresh object
// holds nothing, so deleting it logs exactly one object, itself.
TEST(WireTypes, EveryNewContractIsEmptyAndFreesNothing) {
    for (const TypeRow& type : AllTypes()) {
        if (type.kind != RowKind::Contract) continue;
        for (const soap::TypeInfo* runtime : {RuntimeTypeOf(type.id), RuntimeElementOf(type.id)}) {
            DestroyLog log;
            soap::TRemotable* object = soap::CreateObject(*runtime);
            ASSERT_NE(object, nullptr) << type.identifier;
            // The created object reports the very description it was made from, the element
            // class's included.
            EXPECT_EQ(&object->ClassType(), runtime);
            // Optional fields are not stored until set; required ones always are.
            for (const soap::FieldInfo& field : RuntimeTypeOf(type.id)->fields)
                EXPECT_EQ(soap::FieldStored(*object, field), field.specified == nullptr)
                    << type.identifier << "." << field.name;
            delete object;
            EXPECT_EQ(log.Freed().size(), 1u) << type.identifier;
        }
    }
}

// A setter marks its field specified even for false, an empty text or a null pointer. Before any
// set, the getters return defaults and the flags are false.
TEST(WireTypes, SettingAnEmptyValueStillStoresTheField) {
    RetornoOfboolean result;
    EXPECT_FALSE(result.Status());
    EXPECT_FALSE(result.Objeto());
    result.SetStatus(false);
    result.SetMensagem("");
    EXPECT_TRUE(result.Status_Specified());
    EXPECT_TRUE(result.Mensagem_Specified());
    EXPECT_FALSE(result.Objeto_Specified());
    EXPECT_FALSE(result.CodigoMensagem_Specified());

    CargaIntegracao carga;
    // The value lies beyond the 32-bit range and must come back unchanged.
    carga.SetProtocoloCotacao(3'000'000'001LL);
    carga.SetModeloVeicular(nullptr);
    EXPECT_EQ(carga.ProtocoloCotacao(), 3'000'000'001LL);
    EXPECT_TRUE(carga.ProtocoloCotacao_Specified());
    EXPECT_TRUE(carga.ModeloVeicular_Specified());
    EXPECT_EQ(carga.ModeloVeicular(), nullptr);
}

// Booking's fields are required, so they have no specified flags and count as stored without any
// setter being called.
TEST(WireTypes, RequiredFieldsAreWrittenDirectly) {
    Booking booking;
    booking.SetModeOfTransport(3);
    booking.SetReference("BK-1");
    EXPECT_EQ(booking.ModeOfTransport(), 3);
    EXPECT_EQ(booking.Reference(), "BK-1");
    for (const soap::FieldInfo& field : Booking::StaticTypeInfo().fields)
        EXPECT_TRUE(soap::FieldStored(booking, field)) << field.name;
}

// Freeing order: for each array element in index order, its objects in field order and then the
// element itself; then the single-object fields; then the contract. That gives capacity, unit,
// division twice, then extra and model.
TEST(WireTypes, FreesArraysOfContractsBeforeSingleObjects) {
    DestroyLog log;
    auto* model = new ModeloVeicular;
    auto* extra = new Decimal("1.5");
    std::vector<const soap::TRemotable*> expected;
    ArrayOfDivisaoCapacidadeModeloVeicular divisions;
    for (int i = 0; i < 2; ++i) {
        auto* division = new DivisaoCapacidadeModeloVeicular;
        auto* capacity = new Decimal("10");
        auto* unit = new UnidadeDeMedida;
        division->SetCapacidade(capacity);
        division->SetUnidadeDeMedida(unit);
        divisions.Add(division);
        expected.insert(expected.end(), {capacity, unit, division});
    }
    // The decimal field comes after the array in the message, but it would go
    // last anyway: every array goes before every single object.
    model->SetQuantidadeExtraExcedenteTolerado(extra);
    // The array is moved in, and from here the model owns the divisions.
    model->SetDivisaoCapacidade(std::move(divisions));
    expected.insert(expected.end(), {extra, model});
    delete model;
    EXPECT_EQ(log.Freed(), expected);
}

// Freeing runs from the innermost objects out: the page's items in index order, then the page,
// then the result.
TEST(WireTypes, FreesAResultThroughItsPageToEveryItem) {
    DestroyLog log;
    auto* result = new RetornoOfPaginacaoOfCarregamentoYCIsJlsP51p1vPsU;
    auto* page = new PaginacaoOfCarregamentoYCIsJlsP;
    ArrayOfCarregamento items;
    std::vector<const soap::TRemotable*> expected;
    for (int i = 0; i < 3; ++i) {
        auto* load = new Dominio_ObjetosDeValor_Embarcador_Carga_Carregamento;
        items.Add(load);
        expected.push_back(load);
    }
    page->SetItens(std::move(items));
    page->SetNumeroTotalDeRegistro(7);  // travels as received, whatever the items
    result->SetObjeto(page);
    expected.insert(expected.end(), {page, result});
    delete result;
    EXPECT_EQ(log.Freed(), expected);
}

// Replacing an object through its setter does not free the one it replaces, so the test frees
// first itself. Null slots in an array are skipped, and an unset object field frees nothing.
TEST(WireTypes, SkipsEmptySlotsAndFreesOnlyTheLastObjectSet) {
    DestroyLog log;
    auto* first = new Decimal("1");
    auto* second = new Decimal("2");
    auto* lot = new Lote;
    lot->SetQuantidadeLote(first);
    lot->SetQuantidadeLote(second);  // the first stays with whoever holds it
    EXPECT_FALSE(lot->DataValidade_Specified());
    EXPECT_EQ(lot->DataValidade(), nullptr);
    auto* cargas = new RetornoOfArrayOfCargaVQbIXuKl;
    cargas->SetObjeto(ArrayOfCarga(3));  // three empty slots
    const std::vector<const soap::TRemotable*> expected = {second, lot, cargas};
    delete lot;
    delete cargas;
    EXPECT_EQ(log.Freed(), expected);
    // first is freed after the comparison, so it is not part of the expected list.
    delete first;
}

// An object setter leaves the replaced object alone (above); an array setter
// frees the replaced array's elements at once, in index order.
TEST(WireTypes, AnArraySetterFreesTheElementsOfTheArrayItReplaces) {
    // The first array's two loads are freed inside the second SetItens. kept survives until the
    // page itself is deleted.
    DestroyLog log;
    auto* page = new PaginacaoOfCarregamentoYCIsJlsP;
    ArrayOfCarregamento first;
    std::vector<const soap::TRemotable*> expected;
    for (int i = 0; i < 2; ++i) {
        auto* load = new Dominio_ObjetosDeValor_Embarcador_Carga_Carregamento;
        first.Add(load);
        expected.push_back(load);
    }
    page->SetItens(std::move(first));
    auto* kept = new Dominio_ObjetosDeValor_Embarcador_Carga_Carregamento;
    ArrayOfCarregamento second;
    second.Add(kept);
    page->SetItens(std::move(second));
    EXPECT_EQ(log.Freed(), expected);
    expected.insert(expected.end(), {kept, page});
    delete page;
    EXPECT_EQ(log.Freed(), expected);
}

// Arrays of texts, ints or enumeration values hold no remotable objects, so leaving the scope logs
// only the three contracts.
TEST(WireTypes, ValueArraysOwnNothing) {
    DestroyLog log;
    {
        RetornoOfArrayOfstringuHEDJ7Dj texts;
        texts.SetObjeto(ArrayOfstring{"a", "b"});
        PaginacaoOfint page;
        page.SetItens(ArrayOfint{1, 2, 3});
        CargaIntegracao carga;
        carga.SetDiasRestricaoEntrega(ArrayOfDiaSemana{DiaSemana{0}, DiaSemana{6}});
        // Ordinal 6 of DiaSemana reads as "Sabado" through EnumText.
        EXPECT_EQ(soap::EnumText(carga.DiasRestricaoEntrega()[1]), "Sabado");
    }
    EXPECT_EQ(log.Freed().size(), 3u);  // the three contracts themselves
}

}  // namespace
}  // namespace tms::service
