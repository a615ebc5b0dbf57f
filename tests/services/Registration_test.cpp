// The registration calls of each client unit, in order: the order is the
// behaviour. Expected rows are the units' registration lists as the service
// descriptions give them; {N} stands for the unit's host-carrying namespace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/soap/RegistryText.h"
#include "services/InvoiceCareServices1.h"
#include "services/U_AverbacaoSeguroATM.h"
#include "services/U_RoterizacaoVisilogWS.h"
#include "services/WSIntegracaoRavex.h"
#include "services/WSIntegracaoSafeTrace.h"
#include "services/WS_CEP.h"
#include "services/WS_MDE.h"
#include "services/WS_PamCard.h"

namespace {

// Rescans from the start after each replacement. For example, "\"{N}\"" with ns "urn:x" becomes
// "\"urn:x\"". Units given an empty ns have no {N} in their rows.
std::string Expand(std::string line, std::string_view ns) {
    for (std::size_t at; (at = line.find("{N}")) != std::string::npos;)
        line.replace(at, 3, ns);
    return line;
}

// A fresh Registries per call, so the log holds only this unit's calls, in the order it made them.
std::vector<std::string> Calls(void (*registerUnit)(soap::Registries&)) {
    soap::Registries registries;
    registerUnit(registries);
    return registries.Log().Lines();
}

void ExpectCalls(const std::vector<std::string>& actual, const std::vector<std::string>& expected,
                 std::string_view ns) {
    // Checks the sizes first, so the loop cannot index past either vector.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t row = 0; row < expected.size(); ++row)
        EXPECT_EQ(actual[row], Expand(expected[row], ns)) << "row " << row + 1;
}

// unit names the test instance and labels failures; ns replaces {N}; calls holds the expected log
// lines in order.
struct UnitCase {
    const char* unit;
    void (*registerUnit)(soap::Registries&);
    std::string_view ns;
    std::vector<std::string> calls;
};

class UnitRegistration : public testing::TestWithParam<UnitCase> {};

TEST_P(UnitRegistration, MakesItsCallsInOrder) {
    SCOPED_TRACE(GetParam().unit);
    ExpectCalls(Calls(GetParam().registerUnit), GetParam().calls, GetParam().ns);
}

// Built at namespace scope so that it can appear in the Values list below.
const std::string tempuri(soap::DotNetDefaultServiceNamespace);

// The name generator returns the unit name, so each instance reports as, for example,
// UnitRegistration.MakesItsCallsInOrder/WS_CEP. Ravex is not listed here; its 64 calls are read
// from a file below.
INSTANTIATE_TEST_SUITE_P(
    Services, UnitRegistration,
    testing::Values(
        UnitCase{"WS_CEP", &services::ws_cep::RegisterUnit, "",
                 {R"(RegisterInterface(ISDMCep, "urn:U_SDM-ISDMCep", "utf-8", "", ""))",
                  R"(RegisterDefaultSOAPAction(ISDMCep, "urn:U_SDM-ISDMCep#%operationName%"))",
                  R"(RegisterXSClass(CepStruct, "urn:ActionWebService", "CepStruct", "", false, ocDefault))",
                  R"(RegisterXSInfo(CepStructArray, "urn:ActionWebService", "CepStructArray", ""))"}},
        UnitCase{"WSIntegracaoSafeTrace", &services::safetrace::RegisterUnit, services::SafeTraceNamespace,
                 {R"(RegisterInterface(LeitorCarnesWS, "{N}", "UTF-8", "", ""))",
                  R"(RegisterDefaultSOAPAction(LeitorCarnesWS, ""))",
                  R"(RegisterInvokeOptions(LeitorCarnesWS, ioDocument))"}},
        UnitCase{"InvoiceCareServices1", &services::invoicecare::RegisterUnit, tempuri,
                 {R"(RegisterInterface(InvoiceCareServicesSoap, "{N}", "utf-8", "", ""))",
                  R"(RegisterDefaultSOAPAction(InvoiceCareServicesSoap, "{N}%operationName%"))",
                  R"(RegisterInvokeOptions(InvoiceCareServicesSoap, ioDocument))",
                  R"(RegisterXSInfo(ObterDadosNFeResult, "{N}", "ObterDadosNFeResult", ""))",
                  R"(RegisterXSInfo(ObterListagemNFeResult, "{N}", "ObterListagemNFeResult", ""))"}},
        UnitCase{"WS_MDE", &services::ws_mde::RegisterUnit, "",
                 {R"(RegisterInterface(ISDM, "urn:U_SDM-ISDM", "utf-8", "", ""))",
                  R"(RegisterDefaultSOAPAction(ISDM, "urn:U_SDM-ISDM#%operationName%"))",
                  R"(RegisterXSClass(NFeStruct, "urn:U_SDM", "NFeStruct", "", false, ocDefault))",
                  R"(RegisterXSInfo(NFeStructArray, "urn:U_SDM", "NFeStructArray", ""))"}},
        UnitCase{"U_RoterizacaoVisilogWS", &services::visilog::RegisterUnit, tempuri,
                 {R"(RegisterInterface(VisiLog_Rotas_PRO_WSSoap, "{N}", "utf-8", "", ""))",
                  R"(RegisterDefaultSOAPAction(VisiLog_Rotas_PRO_WSSoap, "{N}%operationName%"))",
                  R"(RegisterInvokeOptions(VisiLog_Rotas_PRO_WSSoap, ioDocument))"}},
        UnitCase{"WS_PamCard", &services::pamcard::RegisterUnit, services::PamCardNamespace,
                 {R"(RegisterInterface(WSTransacional, "{N}", "", "", ""))",
                  R"(RegisterDefaultSOAPAction(WSTransacional, ""))",
                  R"(RegisterInvokeOptions(WSTransacional, ioDocument))",
                  R"(RegisterMethodInfo(WSTransacional, "execute", "", "[ReturnName=\"return\"]", 9))",
                  R"(RegisterParamInfo(WSTransacional, "execute", "arg0", "", "", 8))",
                  R"(RegisterParamInfo(WSTransacional, "execute", "return", "", "[ArrayItemName=\"fields\"]", 8))",
                  R"(RegisterXSInfo(responseTO, "{N}", "responseTO", ""))",
                  R"(RegisterXSClass(requestTO, "{N}", "requestTO", "", false, ocDefault))",
                  R"(RegisterExternalPropName(requestTO, "fields", "[ArrayItemName=\"fields\"]"))",
                  R"(RegisterXSClass(fieldTO, "{N}", "fieldTO", "", false, ocDefault))"}},
        UnitCase{"U_AverbacaoSeguroATM", &services::atm::RegisterUnit, "",
                 {R"(RegisterInterface(ATMWebSvrPortType, "urn:ATMWebSvr", "ISO-8859-1", "", ""))",
                  R"(RegisterDefaultSOAPAction(ATMWebSvrPortType, "urn:ATMWebSvr#%operationName%"))"}}),
    [](const testing::TestParamInfo<UnitCase>& info) { return std::string(info.param.unit); });

// The expected lines come from the data folder named by KELVO_TEST_DATA. Blank lines and lines
// starting with '#' are skipped, and exactly 64 must remain.
TEST(RavexRegistration, MakesItsSixtyFourCallsInOrder) {
    const char* data = std::getenv("KELVO_TEST_DATA");
    // Stops the test before a null pointer is turned into a std::string.
    ASSERT_NE(data, nullptr);
    std::ifstream file(std::string(data) + "/services/WSIntegracaoRavex.calls");
    ASSERT_TRUE(file) << "missing WSIntegracaoRavex.calls";
    std::vector<std::string> expected;
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line[0] != '#')
            expected.push_back(line);
    ASSERT_EQ(expected.size(), 64u);
    ExpectCalls(Calls(&services::ravex::RegisterUnit), expected, services::RavexNamespace);
}

// The counted kinds add up to 60 of the 64 calls, leaving 4 calls of other kinds. Ravex registers
// no method or parameter infos.
TEST(RavexRegistration, CountsInterfacesClassesArraysAndFieldNames) {
    soap::Registries registries;
    services::ravex::RegisterUnit(registries);
    const soap::CallLog& log = registries.Log();
    EXPECT_EQ(log.Count("RegisterInterface"), 3u);
    EXPECT_EQ(log.Count("RegisterXSClass"), 35u);
    EXPECT_EQ(log.Count("RegisterXSInfo"), 16u);
    EXPECT_EQ(log.Count("RegisterExternalPropName"), 6u);
    EXPECT_EQ(log.Count("RegisterMethodInfo") + log.Count("RegisterParamInfo"), 0u);
}

}  // namespace

namespace {

// The whole registration as text, kept in tests/data/services/Registries.txt
// for review against the service descriptions; a change to any unit shows
// here as the first line that differs.
TEST(AllUnits, PrintAsTheReviewedListing) {
    // All eight units register into one Registries, in the same order the interface listing above
    // expects.
    soap::Registries registries;
    for (auto registerUnit : {&services::ws_cep::RegisterUnit, &services::ravex::RegisterUnit,
                              &services::safetrace::RegisterUnit, &services::invoicecare::RegisterUnit,
                              &services::ws_mde::RegisterUnit, &services::visilog::RegisterUnit,
                              &services::pamcard::RegisterUnit, &services::atm::RegisterUnit})
        registerUnit(registries);
    std::ifstream file(std::string(std::getenv("KELVO_TEST_DATA")) + "/services/Registries.txt");
    ASSERT_TRUE(file) << "missing Registries.txt";
    std::istringstream actual(soap::FormatRegistries(registries));
    std::string expectedLine, actualLine;
    // Both texts are walked line by line. The first difference stops the test with its line number
    // counted from 1.
    for (int row = 1; std::getline(file, expectedLine); ++row) {
        // Fails when the formatted registries are shorter than the reference file.
        ASSERT_TRUE(std::getline(actual, actualLine)) << "listing ends before line " << row;
        ASSERT_EQ(actualLine, expectedLine) << "line " << row;
    }
    // Fails when the formatted registries have lines beyond the end of the reference file.
    EXPECT_FALSE(std::getline(actual, actualLine)) << "listing goes on: " << actualLine;
}

}  // namespace
