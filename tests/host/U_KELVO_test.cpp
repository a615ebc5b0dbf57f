// The shared database functions against the stand-in server, on the host's
// connection attached to the data module's database.
#include "host/U_KELVO.h"

#include "host/TBitmap.h"

#include <gtest/gtest.h>

#include "platform/db/TQuery.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/LibraryFixture.h"

namespace {

class UKelvoTest : public testing_support::LibraryFixture {
protected:
    UKelvoTest() : host_(server_.Connect()) { Database1().AttachHandle(host_.get()); }

    std::unique_ptr<db::Connection> host_;
};

// Only unaccented letters are raised: "í" stays lower case in an otherwise upper-case name. An
// unknown company gives an empty string.
TEST_F(UKelvoTest, CompanyNameRaisesOnlyPlainLetters) {
    EXPECT_EQ(host::NomeDaEmpresa(2), "FRIGORíFICO PANTANAL S.A.");
    EXPECT_EQ(host::NomeDaEmpresa(99), "");
}

// Codes of 0 and below answer "<Todas>" without a query. The database is closed and the factory
// cleared, so reaching the server would fail.
TEST_F(UKelvoTest, AllCompaniesNeedNoServer) {
    Database1().Close();
    db::SetConnectionFactory(nullptr);  // any query would fail now
    EXPECT_EQ(host::NomeDaEmpresa(0), "<Todas>");
    EXPECT_EQ(host::NomeDaEmpresa(-3), "<Todas>");
}

// An unknown company's line of business is an empty string, not an error.
TEST_F(UKelvoTest, UserAndLineOfBusiness) {
    EXPECT_EQ(host::UsuarioBanco(), "TESTER");
    EXPECT_EQ(host::RamoAtividade(2), "FRIG");
    EXPECT_EQ(host::RamoAtividade(99), "");
}

// The inserted row has a fractional DATA of 1.5, which matches only if the key is bound as a
// number. A condition is added to the key match: "diferimento = 0" against the row's 1 finds
// nothing.
TEST_F(UKelvoTest, BuscaValorBindsTheKeyAndAddsTheCondition) {
    Engine(*host_, "INSERT INTO KELVO_FIS.INCONSISTENCIA_CONTABILIZACAO (DATA, ESPECIE) VALUES (1.5, 'NF')");
    struct Case {
        const char* name;
        std::string table, column, key, condition;
        rtl::Variant value, expected;
    } cases[] = {
        {"text key", "Kelvo_fis.Situacao_Tributaria", "diferimento", "codigo_situacao_tributaria", "",
         rtl::Variant("051"), rtl::Variant(1)},
        {"condition holds", "Kelvo_fis.Situacao_Tributaria", "diferimento", "codigo_situacao_tributaria",
         "diferimento = 1", rtl::Variant("051"), rtl::Variant(1)},
        {"condition fails", "Kelvo_fis.Situacao_Tributaria", "diferimento", "codigo_situacao_tributaria",
         "diferimento = 0", rtl::Variant("051"), rtl::Variant()},
        {"no row", "Kelvo_fis.Situacao_Tributaria", "diferimento", "codigo_situacao_tributaria", "",
         rtl::Variant("999"), rtl::Variant()},
        {"Null key", "Kelvo_fis.Situacao_Tributaria", "diferimento", "codigo_situacao_tributaria", "",
         rtl::Variant(), rtl::Variant()},
        {"integer key", "kelvo_fis.empresa", "uf", "codigo_empresa", "", rtl::Variant(3), rtl::Variant("SP")},
        {"fractional key travels as a number", "kelvo_fis.inconsistencia_contabilizacao", "especie", "data", "",
         rtl::Variant(1.5), rtl::Variant("NF")},
        {"null column", "kelvo_fis.empresa", "logotipo", "codigo_empresa", "", rtl::Variant(1), rtl::Variant()},
    };
    for (const auto& c : cases) {
        // Starting from a non-null value proves that an expected Null was written by BuscaValor,
        // not left over.
        rtl::Variant result = rtl::Variant("untouched");
        host::BuscaValor(c.table, c.column, c.key, c.condition, c.value, result);
        EXPECT_EQ(result, c.expected) << c.name;
    }
}

// Once the configuration rows are deleted, the value reads as Null rather than raising.
TEST_F(UKelvoTest, ConfigurationValueOrNull) {
    EXPECT_EQ(host::ValorConfiguracao("codigo_pais_empresa"), rtl::Variant(55));
    Engine(*host_, "DELETE FROM KELVO.CONFIG_KELVO");
    EXPECT_TRUE(host::ValorConfiguracao("utiliza_fundersul").IsNull());
}

// A Null current company comes back as an Integer 0. After SET_EMPRESA with the double 3.0, the
// result still equals integer 3.
TEST_F(UKelvoTest, CurrentCompanyReadsNullAsZero) {
    rtl::Variant none = host::EmpresaAtual();
    EXPECT_EQ(none.Type(), rtl::VarType::Integer);
    EXPECT_EQ(none, rtl::Variant(0));
    host_->CallRoutine("KELVO.PKG_KELVO.SET_EMPRESA", {rtl::Variant(3.0)});
    EXPECT_EQ(host::EmpresaAtual(), rtl::Variant(3));
}

// The name is trimmed and case-insensitive: both calls advance the same sequence, 1 then 2. The
// error message for an unknown sequence carries the trimmed name.
TEST_F(UKelvoTest, NextSequenceValueWithTrimmedName) {
    EXPECT_EQ(host::ProximoSequencial("  KELVO.SEQ_KELVO_SESSION "), 1.0);
    EXPECT_EQ(host::ProximoSequencial("kelvo.seq_kelvo_session"), 2.0);
    try {
        host::ProximoSequencial("  KELVO.SEQ_NAO_HA  ");
        FAIL() << "no error";
    } catch (const rtl::Exception& error) {
        EXPECT_STREQ(error.what(), "Sequence KELVO.SEQ_NAO_HA não existe!");
    }
}

// The value comes from the server's clock, not the local one, and is returned unchanged.
TEST_F(UKelvoTest, ServerClockIsTheServers) {
    host_->SetServerClock([] { return 45710.75; });
    EXPECT_DOUBLE_EQ(host::DataServidor(), 45710.75);
}

// A role that merely exists in the dictionary answers false; only the user's roles answer true.
TEST_F(UKelvoTest, RoleCheckReadsTheDictionary) {
    hostschema::CreateRole(*host_, "KELVO_FISCAL", "");
    EXPECT_TRUE(host::PossuiRole("KELVO_USER"));
    EXPECT_TRUE(host::PossuiRole("KELVO_ADMIN"));
    EXPECT_FALSE(host::PossuiRole("KELVO_FISCAL"));
}

// 002, 015, 053 and 061 answer true. '02' and '1AB' answer false even with the table's monophasic
// flag set, so for these codes the flag alone does not decide. The empty code is false.
TEST_F(UKelvoTest, MonophasicFuelTaxSituations) {
    Engine(*host_,
           "INSERT INTO KELVO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, TRIBUTACAO_MONOFASICA) VALUES "
           "('02', 1), ('1AB', 1), ('102', NULL)");
    struct Case {
        const char* cst;
        bool monophasic;
    } cases[] = {{"002", true},  {"015", true},  {"053", true}, {"061", true}, {"000", false},
                 {"02", false},  {"1AB", false}, {"102", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(host::CSTMonofasico(c.cst), c.monophasic) << "CST '" << c.cst << "'";
}

// Only names beginning "*BDE*" are parameters. The prefix is dropped and lines come in name order
// as NAME=C_VALUE. A Null value leaves nothing after '=', and line breaks inside a value stay in
// one entry. Every session row is deleted after reading, the non-parameter too, so a second call
// finds none.
TEST_F(UKelvoTest, SessionParametersAreReadAndDeleted) {
    Engine(*host_, "INSERT INTO KELVO.KELVO_SESSION (NAME, N_VALUE, C_VALUE) VALUES "
                   "('*BDE*B', 2, 'two'), ('*BDE*A', 1, NULL), ('X*BDE*', 0, 'not a parameter'), "
                   "('*BDE*C', 3, 'three' || char(13, 10) || 'D=four' || char(10) || 'E=five')");
    EXPECT_EQ(host::LeParametrosSessao().Lines(),
              (std::vector<std::string>{"A=", "B=two", "C=three\r\nD=four\nE=five"}));
    EXPECT_EQ(SessionRows(*host_), 0);
    EXPECT_EQ(host::LeParametrosSessao().Count(), 0);
}

// Company 1 has no logo at first, then bytes that are not a bitmap; both give null.
TEST_F(UKelvoTest, LogoOnlyWhenAValidBitmapIsStored) {
    host_->CallRoutine("KELVO.PKG_KELVO.SET_EMPRESA", {rtl::Variant(1)});
    EXPECT_EQ(host::LogotipoEmpresa(), nullptr) << "no logo stored";
    Engine(*host_, "UPDATE KELVO_FIS.EMPRESA SET LOGOTIPO = X'00010203' WHERE CODIGO_EMPRESA = 1");
    EXPECT_EQ(host::LogotipoEmpresa(), nullptr) << "not a bitmap";

    // A 1 x 1 pixel, 24-bit BMP: 14-byte file header, 40-byte info header, one padded row.
    std::string bmp = std::string("BM") + std::string("\x3A\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0", 16) +
                      std::string("\x01\0\0\0\x01\0\0\0\x01\0\x18\0", 12) + std::string(24, '\0') +
                      std::string("\xFF\0\0\0", 4);
    // The bitmap goes in as a bound parameter because its bytes include zeros.
    Engine(*host_, "UPDATE KELVO_FIS.EMPRESA SET LOGOTIPO = ?1 WHERE CODIGO_EMPRESA = 1", {rtl::Variant(bmp)});
    auto logo = host::LogotipoEmpresa();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->Width(), 1);
    EXPECT_EQ(logo->Height(), 1);
}

// The scripted responder answers each box with IDOK and logs it. Codes 0 and 1 pass without a box,
// as the log of exactly two entries shows. An unknown category warns; a disabled one shows an
// error icon.
TEST_F(UKelvoTest, OrderCategoryRefusalsAreShownInABox) {
    ui::ScriptedResponder user;
    ui::ScopedResponder scope(user);
    EXPECT_TRUE(host::CategoriaPedidoAtiva(0));
    EXPECT_TRUE(host::CategoriaPedidoAtiva(1));
    user.Answer(ui::IDOK);
    EXPECT_FALSE(host::CategoriaPedidoAtiva(99));
    user.Answer(ui::IDOK);
    EXPECT_FALSE(host::CategoriaPedidoAtiva(2));
    ASSERT_EQ(user.Log().size(), 2u);
    EXPECT_EQ(user.Log()[0].request.caption, "Atenção");
    EXPECT_EQ(user.Log()[0].request.text, "Categoria não cadastrada!");
    EXPECT_EQ(user.Log()[0].request.flags, ui::MB_OK | ui::MB_ICONWARNING);
    EXPECT_EQ(user.Log()[1].request.text, "Atenção! Esta categoria está desativada!");
    EXPECT_EQ(user.Log()[1].request.flags, ui::MB_OK | ui::MB_ICONERROR);
}

// Company 9 is added with no trade name (Null nome_fantasia). The query on it is prepared but left
// closed, so tests can check the closed state first.
class RegistroAlteradoTest : public UKelvoTest {
protected:
    RegistroAlteradoTest() {
        Engine(*host_, "INSERT INTO KELVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (9, 'Sem fantasia')");
        query_.SetDatabaseName("Data_Base");
        query_.SetCachedUpdates(true);
        query_.SQL().Add("select codigo_empresa, razao_social, nome_fantasia, logotipo from kelvo_fis.empresa");
        query_.SQL().Add(" where codigo_empresa = 9");
    }
    db::TQuery query_;
};

// A null dataset, a closed query and a browsing one all count as unchanged.
TEST_F(RegistroAlteradoTest, NothingToTellWithoutACurrentRecord) {
    EXPECT_FALSE(host::RegistroAlterado(nullptr));
    EXPECT_FALSE(host::RegistroAlterado(&query_)) << "closed";
    query_.Open();
    EXPECT_FALSE(host::RegistroAlterado(&query_)) << "browse";
}

// Fields are compared as text, so Null becoming "" is no change, while a new company name is.
TEST_F(RegistroAlteradoTest, EditCompareFieldsAsText) {
    query_.Open();
    query_.Edit();
    query_.FieldByName("nome_fantasia")->SetValue(rtl::Variant(""));
    EXPECT_FALSE(host::RegistroAlterado(&query_)) << "null to empty text";
    query_.FieldByName("razao_social")->SetValue(rtl::Variant("Outro nome"));
    EXPECT_TRUE(host::RegistroAlterado(&query_));
    query_.Cancel();
}

// A fresh inserted record counts as unchanged until any field gets a value.
TEST_F(RegistroAlteradoTest, InsertCountsAnyValue) {
    query_.Open();
    query_.Insert();
    EXPECT_FALSE(host::RegistroAlterado(&query_));
    query_.FieldByName("codigo_empresa")->SetValue(rtl::Variant(10));
    EXPECT_TRUE(host::RegistroAlterado(&query_));
    query_.Cancel();
}

// A BLOB field's modified flag counts even while the query is only browsing.
TEST_F(RegistroAlteradoTest, ModifiedBlobCountsInAnyState) {
    query_.Open();
    query_.FieldByName("logotipo")->SetModified(true);
    EXPECT_TRUE(host::RegistroAlterado(&query_));
}

}  // namespace
