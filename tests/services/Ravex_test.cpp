// What the registrations answer: types by namespace and XML name, the XML
// names of classes, external field names, interfaces, operations and SOAP
// actions of every client.
#include <gtest/gtest.h>

#include "services/InvoiceCareServices1.h"
#include "services/Units.h"
#include "services/U_AverbacaoSeguroATM.h"
#include "services/U_RoterizacaoVisilogWS.h"
#include "services/WSIntegracaoRavex.h"
#include "services/WSIntegracaoSafeTrace.h"
#include "services/WS_CEP.h"
#include "services/WS_MDE.h"
#include "services/WS_PamCard.h"

namespace {

using soap::TypeOf;
namespace rv = services::ravex;

// Each test gets its own soap::Registries filled by services::RegisterUnits, so types() and inv()
// read only the registrations this fixture made.
class Registered : public testing::Test {
protected:
    // Members are initialized before the constructor body runs, so registries and N both exist
    // when RegisterUnits fills them.
    Registered() { services::RegisterUnits(registries); }
    const soap::TRemotableTypeRegistry& types() const { return registries.Types(); }
    const soap::TInvokableClassRegistry& inv() const { return registries.Invocation(); }
    soap::Registries registries;
    // The Ravex namespace as a std::string, so rows can build keys and expected actions by
    // concatenation, as in N + "/Autenticar".
    const std::string N{services::RavexNamespace};
};

// Two classes share each XML name. FindType returns the one listed first, and TypeToURI maps both
// classes back to the same name. ReturnDataset reverses the pattern: there the unsuffixed class is
// the one found.
TEST_F(Registered, PairedXmlNamesFindTheClassRegisteredFirst) {
    // first is the class the lookup must return; second is the other class registered under the
    // same XML name.
    struct Row {
        const char* xmlName;
        const soap::TypeInfo& first;
        const soap::TypeInfo& second;
    } rows[] = {
        {"Retorno", TypeOf<rv::Retorno2>(), TypeOf<rv::Retorno>()},
        {"StatusVeiculo", TypeOf<rv::StatusVeiculo2>(), TypeOf<rv::StatusVeiculo>()},
        {"sgrCancelaProgramacaoResult", TypeOf<rv::sgrCancelaProgramacaoResult2>(),
         TypeOf<rv::sgrCancelaProgramacaoResult>()},
        {"sgrRetornaReservasClienteResult", TypeOf<rv::sgrRetornaReservasClienteResult2>(),
         TypeOf<rv::sgrRetornaReservasClienteResult>()},
        {"ArrayOfAnomalia", TypeOf<rv::ArrayOfAnomalia2>(), TypeOf<rv::ArrayOfAnomalia>()},
        {"ArrayOfNotaEntregue", TypeOf<rv::ArrayOfNotaEntregue2>(), TypeOf<rv::ArrayOfNotaEntregue>()},
        {"ArrayOfRetornoDevolucao", TypeOf<rv::ArrayOfRetornoDevolucao2>(), TypeOf<rv::ArrayOfRetornoDevolucao>()},
        {"ReturnDataset", TypeOf<rv::ReturnDataset>(), TypeOf<rv::ReturnDataset2>()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.xmlName);
        // Compares addresses, so it checks that the very TypeInfo object comes back, not merely
        // one that is equal.
        EXPECT_EQ(types().FindType(N, row.xmlName), &row.first);
        soap::XmlTypeName expected{N, row.xmlName};
        EXPECT_EQ(types().TypeToURI(row.first), expected);
        // The class that FindType does not return still reports the shared name.
        EXPECT_EQ(types().TypeToURI(row.second), expected);
    }
    // A class's own suffixed name is not an XML name of its own, so a lookup by it finds nothing.
    EXPECT_EQ(types().FindType(N, "Retorno2"), nullptr);
}

// A record type is found only under the namespace given in its RegisterXSClass or RegisterXSInfo
// call. CepStruct sits under "urn:ActionWebService" while its interface uses "urn:U_SDM-ISDMCep",
// so a lookup under the interface namespace gives nullptr.
TEST_F(Registered, RecordTypesLiveInTheirOwnNamespaces) {
    EXPECT_EQ(types().FindType("urn:ActionWebService", "CepStruct"), &TypeOf<services::ws_cep::CepStruct>());
    EXPECT_EQ(types().FindType("urn:U_SDM-ISDMCep", "CepStruct"), nullptr);
    EXPECT_EQ(types().FindType("urn:U_SDM", "NFeStructArray"), &TypeOf<services::ws_mde::NFeStructArray>());
    EXPECT_EQ(types().FindType("urn:U_SDM-ISDM", "NFeStruct"), nullptr);
    // InvoiceCare's result types are registered under the .NET default service namespace, the same
    // one its interface uses.
    EXPECT_EQ(types().FindType(std::string(soap::DotNetDefaultServiceNamespace), "ObterDadosNFeResult"),
              &TypeOf<services::invoicecare::ObterDadosNFeResult>());
}

// GetExternalPropName returns the registered external text for a field, which here is the
// ArrayItemName attribute. Viagem.Entregas has no such registration, so its plain field name comes
// back.
TEST_F(Registered, ArrayFieldsCarryTheirItemNames) {
    struct Row {
        const soap::TypeInfo& cls;
        const char* field;
        const char* expected;
    } rows[] = {
        {TypeOf<rv::sgrRetornaReservasCliente>(), "Table", "[ArrayItemName=\"Table1\"]"},
        {TypeOf<rv::programacao>(), "destinatarios", "[ArrayItemName=\"DestinatarioProgramacao\"]"},
        {TypeOf<rv::Anomalia>(), "ItensDevolvidos", "[ArrayItemName=\"ItemAnomalia\"]"},
        {TypeOf<rv::RoteiroViagem>(), "Coordenadas", "[ArrayItemName=\"CoordenadaRoteiro\"]"},
        {TypeOf<rv::ViagemPlanejada>(), "Entregas", "[ArrayItemName=\"EntregaPlanejada\"]"},
        {TypeOf<rv::RetornoDevolucao>(), "ItensDevolvidos", "[ArrayItemName=\"ItemDevolucao\"]"},
        {TypeOf<rv::Viagem>(), "Entregas", "Entregas"},  // no item name of its own
        {TypeOf<services::pamcard::requestTO>(), "fields", "[ArrayItemName=\"fields\"]"},
    };
    // The failure message names the class and field, because the rows share field names such as
    // ItensDevolvidos and Entregas.
    for (const Row& row : rows)
        EXPECT_EQ(types().GetExternalPropName(row.cls, row.field), row.expected) << row.cls.name << "." << row.field;
}

// Each expected action is the unit's default pattern with the operation name in place of
// %operationName%. The HttpGet, HttpPost, SafeTrace and PamCard rows expect "". The addbackmail
// row expects AddBackMail, so the name used for that operation differs in case from the one looked
// up, while averbaCTe20 keeps its case.
TEST_F(Registered, GivesEachOperationItsSoapAction) {
    // Unlike the Ravex rows, tempuri actions have no separator: the pattern is the namespace
    // followed directly by the operation name.
    const std::string tempuri(soap::DotNetDefaultServiceNamespace);
    struct Row {
        const soap::InterfaceInfo& intf;
        const char* operation;
        std::string expected;
    } rows[] = {
        {rv::SiviraFullWebServiceSoap::StaticInfo(), "Autenticar", N + "/Autenticar"},
        {rv::SiviraFullWebServiceHttpGet::StaticInfo(), "Autenticar", ""},
        {rv::SiviraFullWebServiceHttpPost::StaticInfo(), "GravarLog", ""},
        {services::ws_cep::ISDMCep::StaticInfo(), "ConsultaCep", "urn:U_SDM-ISDMCep#ConsultaCep"},
        {services::ws_mde::ISDM::StaticInfo(), "XmlArmazenado", "urn:U_SDM-ISDM#XmlArmazenado"},
        {services::atm::ATMWebSvrPortType::StaticInfo(), "addbackmail", "urn:ATMWebSvr#AddBackMail"},
        {services::atm::ATMWebSvrPortType::StaticInfo(), "averbaCTe20", "urn:ATMWebSvr#averbaCTe20"},
        {services::visilog::VisiLog_Rotas_PRO_WSSoap::StaticInfo(), "getRotas", tempuri + "getRotas"},
        {services::invoicecare::InvoiceCareServicesSoap::StaticInfo(), "ObterListagemNFe", tempuri + "ObterListagemNFe"},
        {services::safetrace::LeitorCarnesWS::StaticInfo(), "xml", ""},
        {services::pamcard::WSTransacional::StaticInfo(), "execute", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(inv().SOAPAction(row.intf, row.operation), row.expected) << row.intf.name << "." << row.operation;
}

// Interfaces() is read by position, so the rows follow the order RegisterUnits registers them: the
// CEP unit, the three Ravex interfaces, then SafeTrace, InvoiceCare, MDE, Visilog, PamCard and
// ATM. Encodings are compared exactly, so "UTF-8" and "utf-8" stay distinct and PamCard's stays
// empty.
TEST_F(Registered, KeepsStylesAndEncodingsAsGiven) {
    struct Row {
        const char* intf;
        const char* encoding;
        bool document;
    } rows[] = {
        {"ISDMCep", "utf-8", false},
        {"SiviraFullWebServiceSoap", "utf-8", true},
        {"SiviraFullWebServiceHttpGet", "utf-8", false},
        {"SiviraFullWebServiceHttpPost", "utf-8", false},
        {"LeitorCarnesWS", "UTF-8", true},
        {"InvoiceCareServicesSoap", "utf-8", true},
        {"ISDM", "utf-8", false},
        {"VisiLog_Rotas_PRO_WSSoap", "utf-8", true},
        {"WSTransacional", "", true},
        {"ATMWebSvrPortType", "ISO-8859-1", false},
    };
    // ASSERT rather than EXPECT, so a wrong count stops the test before the loop indexes past the
    // end.
    ASSERT_EQ(inv().Interfaces().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const soap::InterfaceEntry& entry = inv().Interfaces()[i];
        EXPECT_EQ(entry.info->name, rows[i].intf);
        EXPECT_EQ(entry.wsdlEncoding, rows[i].encoding) << rows[i].intf;
        // ioDocument is set only where a RegisterInvokeOptions call gave it. The Ravex SOAP
        // interface has it; its HttpGet and HttpPost twins do not.
        EXPECT_EQ(entry.HasOption(soap::ioDocument), rows[i].document) << rows[i].intf;
    }
    // FindByName matches interface names, and the SafeTrace interface is named LeitorCarnesWS, so
    // a lookup by "SafeTrace" gives nullptr. Find by the static info does locate it.
    EXPECT_EQ(inv().FindByName("SafeTrace"), nullptr);
    EXPECT_EQ(inv().Find(services::safetrace::LeitorCarnesWS::StaticInfo())->namespaceURI,
              services::SafeTraceNamespace);
}

// PamCard is the only unit with method and parameter infos. The values 9 and 8 are checked exactly
// as registered.
TEST_F(Registered, PamCardAnswersItsOperationAndParameterInfos) {
    const soap::InterfaceInfo& info = services::pamcard::WSTransacional::StaticInfo();
    const soap::MethodInfoEntry* method = inv().MethodInfo(info, "execute");
    // The pointer is dereferenced next, so a missing entry must stop the test here.
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->returnName, "[ReturnName=\"return\"]");
    EXPECT_EQ(method->xmlOptions, 9u);
    ASSERT_NE(inv().ParamInfo(info, "execute", "arg0"), nullptr);
    EXPECT_EQ(inv().ParamInfo(info, "execute", "arg0")->xmlOptions, 8u);
    // The "return" entry carries the ArrayItemName text that was registered as its fifth argument.
    EXPECT_EQ(inv().ParamInfo(info, "execute", "return")->namespaceText, "[ArrayItemName=\"fields\"]");
}

// Keeps declaration order, so comparing two results checks the parameter names and their order
// together.
std::vector<std::string> ParamNames(const soap::OperationDecl& op) {
    std::vector<std::string> names;
    for (const soap::ParamDecl& p : op.params)
        names.emplace_back(p.name);
    return names;
}

// A plain test with no registries, because these infos are static. Each of the 11 Get operations
// exists in the 27-operation SOAP interface with the same parameter names, all of Text kind, and
// Post returns the same result type as Get.
TEST(RavexInterfaces, TwinsTakeTextAndReturnElementClasses) {
    const soap::InterfaceInfo& soapIntf = rv::SiviraFullWebServiceSoap::StaticInfo();
    const soap::InterfaceInfo& get = rv::SiviraFullWebServiceHttpGet::StaticInfo();
    const soap::InterfaceInfo& post = rv::SiviraFullWebServiceHttpPost::StaticInfo();
    EXPECT_EQ(soapIntf.operations.size(), 27u);
    // ASSERT, because the loop below dereferences Post's lookups on the assumption that Get and
    // Post declare the same operations.
    ASSERT_EQ(get.operations.size(), 11u);
    ASSERT_EQ(post.operations.size(), 11u);
    for (const soap::OperationDecl& op : get.operations) {
        const soap::OperationDecl* twin = soapIntf.FindOperation(op.name);
        ASSERT_NE(twin, nullptr) << op.name;
        EXPECT_EQ(ParamNames(op), ParamNames(*twin)) << op.name;
        for (const soap::ParamDecl& p : op.params)
            EXPECT_EQ(p.kind, soap::TypeKind::Text) << op.name << "." << p.name;
        EXPECT_EQ(post.FindOperation(op.name)->resultType, op.resultType) << op.name;
    }
    // resultType is compared with the address of the TypeOf function itself. The SOAP twin returns
    // the "2" classes and Get returns the unsuffixed ones, matching the paired names above.
    EXPECT_EQ(soapIntf.FindOperation("Autenticar")->resultType, &TypeOf<rv::Retorno2>);
    EXPECT_EQ(get.FindOperation("Autenticar")->resultType, &TypeOf<rv::Retorno>);
    EXPECT_EQ(soapIntf.FindOperation("RetornarAnomalias")->resultType, &TypeOf<rv::ArrayOfAnomalia2>);
    EXPECT_EQ(get.FindOperation("RetornarAnomalias")->resultType, &TypeOf<rv::ArrayOfAnomalia>);
    for (const soap::InterfaceInfo* intf : {&soapIntf, &get, &post})
        EXPECT_EQ(intf->FindOperation("GravarLog")->resultKind, soap::TypeKind::None) << intf->name;
    // These six operations are declared on the SOAP interface only.
    for (const char* only : {"ConsultaIndicadores", "ImportarViagem", "ImportarViagemFaturada",
                             "ImportarRoteiroViagem", "ImportarMotorista", "sgrEditarProgramacao"})
        EXPECT_EQ(get.FindOperation(only), nullptr) << only;
    // params is indexed by position, so this checks the third parameter's type.
    EXPECT_EQ(soapIntf.FindOperation("ImportarVendedor")->params[2].type, &TypeOf<rv::Pessoa>);
}

// Operations and parameters are checked by index, so their declared order is part of what is
// tested.
TEST(OtherInterfaces, DeclareTheirOperationsInOrder) {
    const soap::InterfaceInfo& atm = services::atm::ATMWebSvrPortType::StaticInfo();
    ASSERT_EQ(atm.operations.size(), 7u);
    const soap::OperationDecl& averba = *atm.FindOperation("averbaATM");
    // 49 parameters, so index 48 is the last one.
    ASSERT_EQ(averba.params.size(), 49u);
    EXPECT_EQ(averba.params[3].name, "Serie");
    EXPECT_EQ(averba.params[33].name, "ValorContainner");
    EXPECT_EQ(averba.params[48].name, "TipoDeViagem");
    EXPECT_EQ(ParamNames(*atm.FindOperation("listaErros")), (std::vector<std::string>{"usuario", "senha", "codatm"}));

    const soap::InterfaceInfo& mde = services::ws_mde::ISDM::StaticInfo();
    ASSERT_EQ(mde.operations.size(), 9u);
    EXPECT_EQ(mde.FindOperation("XmlArmazenado")->resultKind, soap::TypeKind::UInt8);
    // Indexes the first seven operations of both MDE and CEP. Among them, exactly AS_Execute has
    // no result.
    for (const soap::InterfaceInfo* intf : {&mde, &services::ws_cep::ISDMCep::StaticInfo()})
        for (std::size_t i = 0; i < 7; ++i)
            EXPECT_EQ(intf->operations[i].resultKind == soap::TypeKind::None, intf->operations[i].name == "AS_Execute")
                << intf->operations[i].name;
    const soap::OperationDecl& records = *mde.FindOperation("AS_GetRecords");
    // The fifth parameter of AS_GetRecords is InOut and the seventh is Out.
    EXPECT_EQ(records.params[4].direction, soap::InOut);
    EXPECT_EQ(records.params[6].direction, soap::Out);

    // at(0) throws instead of reading past the end if SafeTrace declares no operations.
    const soap::OperationDecl& xml = services::safetrace::LeitorCarnesWS::StaticInfo().operations.at(0);
    EXPECT_EQ(xml.name, "xml");
    ASSERT_FALSE(xml.params.empty());
    EXPECT_EQ(xml.params[0].name, "xml");
}

}  // namespace
