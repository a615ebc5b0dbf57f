// Contracts: empty on creation, _Specified flags set by setters, ownership of
// nested objects and the order in which a contract frees them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/platform/soap/SampleUnit.h"

namespace {

using namespace soap_sample;

// Records the labels of the objects freed while it lives.
class DestructionLog {
public:
    // Installs Record as the destroy observer with this log as its context and keeps the observer
    // it displaces, which the destructor puts back, so only deletions made while the log lives are
    // recorded.
    DestructionLog() { previous_ = soap::TRemotable::SetDestroyObserver(&Record, this); }
    ~DestructionLog() { soap::TRemotable::SetDestroyObserver(previous_); }

    // Returns the pointer it is given so that a new-expression can be tracked inline; labels are
    // keyed by address, so tracking one address twice keeps the later label.
    template <class T>
    T* Track(T* object, std::string label) {
        labels_[object] = std::move(label);
        return object;
    }
    const std::vector<std::string>& Freed() const { return freed_; }

private:
    // An object that was never tracked is logged as "?", so an unexpected deletion still changes
    // Freed() and breaks the whole-vector comparisons.
    static void Record(const soap::TRemotable* object, void* self) {
        auto* log = static_cast<DestructionLog*>(self);
        auto found = log->labels_.find(object);
        log->freed_.push_back(found == log->labels_.end() ? "?" : found->second);
    }
    soap::TRemotable::DestroyObserver previous_ = nullptr;
    std::map<const soap::TRemotable*, std::string> labels_;
    std::vector<std::string> freed_;
};

TEST(Contract, StartsEmptyWithNothingStored) {
    DestructionLog log;
    auto* pedido = log.Track(new Pedido, "pedido");
    EXPECT_EQ(pedido->Numero(), 0);
    EXPECT_EQ(pedido->Motorista(), nullptr);
    EXPECT_TRUE(pedido->Itens().Empty());
    EXPECT_EQ(pedido->Esquema(), nullptr);
    // Over the parent type's fields: required ones count as stored from construction, and optional
    // ones (IS_OPTN) count only once set.
    for (const soap::FieldInfo& field : soap::TypeOf<Pedido2>().fields)
        EXPECT_EQ(soap::FieldStored(*pedido, field), (field.flags & soap::IS_OPTN) == 0) << field.name;
    // Nothing nested was created, so the only entry is the contract itself.
    delete pedido;
    EXPECT_EQ(log.Freed(), std::vector<std::string>{"pedido"});
}

// Setting a field marks it specified even when the value is an empty string or an empty array;
// fields never set stay unspecified.
TEST(Contract, SetterMarksAnEmptyValueAsSpecified) {
    Pedido2 pedido;
    pedido.SetObservacao("");
    pedido.SetItens(ArrayOfItem());
    pedido.SetSituacao(Situacao::Aberta);
    EXPECT_TRUE(pedido.Observacao_Specified());
    EXPECT_TRUE(pedido.Itens_Specified());
    EXPECT_TRUE(pedido.Situacao_Specified());
    EXPECT_FALSE(pedido.Codigos_Specified());
    EXPECT_FALSE(pedido.Motorista_Specified());
}

TEST(Contract, FreesArraysFirstThenObjectsInFieldOrder) {
    DestructionLog log;
    auto* pedido = log.Track(new Pedido, "pedido");
    pedido->SetValor(log.Track(new soap::TXSDecimal("1.5"), "valor"));
    pedido->SetEmissao(log.Track(new soap::TXSDateTime(45000), "emissao"));
    pedido->SetMotorista(log.Track(new Motorista, "motorista"));
    auto* item = log.Track(new Item, "item1");
    item->SetQuantidade(log.Track(new soap::TXSDecimal("2"), "item1.quantidade"));
    item->SetValidade(log.Track(new soap::TXSDateTime(45001), "item1.validade"));
    pedido->SetExtras(ArrayOfItem{log.Track(new Item, "extra")});
    ArrayOfItem itens(3);  // slot 1 stays empty
    itens.Set(0, item);
    itens.Set(2, log.Track(new Item, "item3"));
    pedido->SetItens(std::move(itens));

    // The contract's own label comes last, after everything it owns, and the empty slot 1 adds no
    // entry.
    delete pedido;
    // Itens and Extras (arrays, field order), then Motorista, Emissao, Valor
    // (objects, field order); an item frees its decimal before its date-time.
    std::vector<std::string> expected = {"item1.quantidade", "item1.validade", "item1", "item3", "extra",
                                         "motorista", "emissao", "valor", "pedido"};
    EXPECT_EQ(log.Freed(), expected);
}

TEST(Contract, SetterFreesTheObjectItReplaces) {
    DestructionLog log;
    // Declared after log, so it is destroyed first and the objects it still holds are freed while
    // the observer is installed.
    Pedido2 pedido;
    auto* first = log.Track(new Motorista, "first");
    pedido.SetMotorista(first);
    pedido.SetMotorista(first);  // the same object again: kept
    EXPECT_TRUE(log.Freed().empty());
    // Replacing it with a different object frees the old one at once.
    pedido.SetMotorista(log.Track(new Motorista, "second"));
    EXPECT_EQ(log.Freed(), std::vector<std::string>{"first"});

    pedido.SetItens(ArrayOfItem{log.Track(new Item, "old item")});
    // Replacing the array frees the elements of the array it replaces.
    pedido.SetItens(ArrayOfItem{log.Track(new Item, "new item")});
    EXPECT_EQ(log.Freed(), (std::vector<std::string>{"first", "old item"}));
    pedido.SetValor(log.Track(new soap::TXSDecimal, "old valor"));  // a required field too
    // Setting null also frees the value held before.
    pedido.SetValor(nullptr);
    EXPECT_EQ(log.Freed().back(), "old valor");
}

TEST(Contract, ReleasesItsXmlDocumentReferenceOnce) {
    soap::IXMLDocument schema = soap::NewXMLDocument("<xs:schema/>");
    auto* pedido = new Pedido2;
    pedido->SetEsquema(schema);
    // The contract holds a second reference while it lives; deleting it drops exactly that one and
    // leaves the document readable.
    EXPECT_EQ(schema.use_count(), 2);
    delete pedido;
    EXPECT_EQ(schema.use_count(), 1);
    EXPECT_EQ(schema->XML(), "<xs:schema/>");
}

TEST(Contract, ElementClassSharesTheTypeClassFields) {
    DestructionLog log;
    // Built from the type description alone; deleting it through the base pointer still frees what
    // the Pedido owns, before the Pedido itself.
    soap::TRemotable* object = soap::CreateObject(soap::TypeOf<Pedido>());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(&object->ClassType(), &soap::TypeOf<Pedido>());
    // Pedido's parent is Pedido2, whose field list describes both.
    EXPECT_EQ(&soap::TypeOf<Pedido>().parent(), &soap::TypeOf<Pedido2>());
    static_cast<Pedido*>(object)->SetMotorista(log.Track(new Motorista, "motorista"));
    delete object;
    EXPECT_EQ(log.Freed().front(), "motorista");
}

TEST(Contract, DescribesItsFieldsInMessageOrder) {
    const soap::TypeInfo& type = soap::TypeOf<Pedido2>();
    std::vector<std::string> names;
    for (const soap::FieldInfo& field : type.fields)
        names.emplace_back(field.name);
    std::vector<std::string> expected = {"Numero", "Observacao", "Motorista", "Emissao", "Itens",   "Valor",
                                         "Situacao", "Codigos", "Esquema", "Extras", "Ativo"};
    EXPECT_EQ(names, expected);
    // A field's type is held as the function that yields its description; index 7 is Codigos,
    // optional and nullable, and index 8 is Esquema.
    EXPECT_EQ(type.fields[2].type, &soap::TypeOf<Motorista>);
    EXPECT_EQ(type.fields[7].kind, soap::TypeKind::ValueArray);
    EXPECT_EQ(type.fields[7].flags, soap::IS_OPTN | soap::IS_NLBL);
    EXPECT_EQ(type.fields[8].kind, soap::TypeKind::XmlDocument);
}

TEST(Enumeration, KeepsItsValueTextsInOrdinalOrder) {
    EXPECT_EQ(soap::EnumText(Situacao::Fechada), "Fechada");
    EXPECT_EQ(soap::EnumText(Situacao::Acentuada), "Não");
    // Look-up by text gives the ordinal and matches case exactly, so "fechada" gives -1.
    EXPECT_EQ(soap::EnumOrdinal(soap::TypeOf<Situacao>(), "Não"), 2);
    EXPECT_EQ(soap::EnumOrdinal(soap::TypeOf<Situacao>(), "fechada"), -1);
}

}  // namespace
