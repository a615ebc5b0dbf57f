// The group window and the host's connection, as a host program meets them:
// the plug-in loaded by path, given the host's connection (DBSync), its
// window opened through the export and driven by keys and clicks, while the
// host frees its connection, calls DBSync again, or keeps a rights row the
// plug-in cannot read. Every error must reach the user (the error window,
// answered here) and none the host; LibExit and the unload stay clean.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/TQuery.h"
#include "platform/hostschema/EngineSql.h"
#include "platform/ui/Control.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/User.h"
#include "tests/support/TempServer.h"

namespace hostwin {
class TF_Fretes_CTRC;  // the host's freight-bill window
}

namespace {

using namespace ui;

constexpr const char* kConnectionClosed = "A conexão com o banco de dados foi fechada pelo sistema principal.";

TForm* FormNamed(const std::string& name) {
    for (TForm* form : Forms())
        if (form->Name() == name) return form;
    return nullptr;
}

template <class T = TControl>
T& Control(const TForm& form, const char* name) {
    return dynamic_cast<T&>(*form.FindComponent(name));
}

class GrupoIcmsHostConnection : public ::testing::Test {
protected:
    void SetUp() override {
        connection_ = server_.Connect();
        library_ = ::dlopen(KELVO_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << ::dlerror();
        dbSync_ = reinterpret_cast<void (*)(void*, void*, void*)>(::dlsym(library_, "DBSync"));
        executa_ = reinterpret_cast<void (*)(void*, unsigned char)>(::dlsym(library_, "executa_grupo_icms"));
        ASSERT_TRUE(dbSync_ && executa_);
        dbSync_(nullptr, connection_.get(), nullptr);
    }
    void TearDown() override {
        if (!library_) return;
        reinterpret_cast<void (*)()>(::dlsym(library_, "LibExit"))();
        ::dlclose(library_);
        void* still = ::dlopen(KELVO_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD);
        if (still) ::dlclose(still);
        EXPECT_EQ(still, nullptr) << "the plug-in stayed loaded";
        EXPECT_EQ(FormNamed("F_Grupo_Icms"), nullptr);
    }

    // The group list, opened without waiting as the host's menu does.
    TForm& OpenList() {
        executa_(nullptr, false);
        TForm* list = FormNamed("F_Grupo_Icms");
        EXPECT_NE(list, nullptr);
        return *list;
    }
    static TDBGrid& Grid(const TForm& form) { return Control<TDBGrid>(form, "DBGrid1"); }

    // The user reads the error window the next error opens and closes it.
    void ReadNextError() {
        user_.Play([this](TForm& window) {
            EXPECT_EQ(window.Name(), "F_Erro");
            errorsShown_.push_back(Control<TMemo>(window, "Memo1").Text());
            user::Click(Control(window, "SpeedButton1"));
        });
    }
    // The message boxes asked so far.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const ScriptedResponder::Record& record : user_.Log())
            if (record.request.kind != DialogRequest::Kind::ModalForm) texts.push_back(record.request.text);
        return texts;
    }
    std::string Stored(const std::string& sql) { return hostschema::QueryValue(check_->Raw(), sql).AsString(); }

    testing_support::TempServer server_;
    std::unique_ptr<db::Connection> connection_;
    // Another connection to the server, to read and change it behind the windows.
    std::unique_ptr<db::Connection> check_ = server_.Connect();
    std::unique_ptr<db::Connection> adopted_;
    void* library_ = nullptr;
    void (*dbSync_)(void*, void*, void*) = nullptr;
    void (*executa_)(void*, unsigned char) = nullptr;
    ScriptedResponder user_;
    ScopedResponder scope_{user_};
    std::vector<std::string> errorsShown_;
};

// The host frees its connection under the open window: each action that needs
// the database tells the user so, the rows read stay shown, a window opened
// now does not open, and a DBSync with a new connection brings the window back.
TEST_F(GrupoIcmsHostConnection, AWindowOutlivingTheHostsConnectionSaysItIsGone) {
    TForm& list = OpenList();
    ASSERT_EQ(Grid(list).RowCount(), 3);
    connection_.reset();

    const char* buttons[] = {"B_Altera", "B_Novo"};
    for (const char* button : buttons) {
        SCOPED_TRACE(button);
        Grid(list).ClickRow(1);
        ReadNextError();
        user::Click(Control(list, button));
        EXPECT_TRUE(user_.Done());
    }
    ReadNextError();
    executa_(nullptr, false);
    EXPECT_TRUE(user_.Done());
    EXPECT_EQ(errorsShown_, std::vector<std::string>(3, kConnectionClosed));
    EXPECT_EQ(Grid(list).RowCount(), 3);
    int open = 0;
    for (TForm* form : Forms()) open += form->Name() == "F_Grupo_Icms";
    EXPECT_EQ(open, 1) << "a window that cannot read its rights is not left open";

    connection_ = server_.Connect();
    dbSync_(nullptr, connection_.get(), nullptr);
    EXPECT_EQ(Grid(list).RowCount(), 3);
    Grid(list).ClickRow(1);
    user_.Play([](TForm& detail) {
        EXPECT_EQ(detail.Name(), "F_Grupo_Icms_Detalhe");
        user::Press(detail, VK_ESCAPE);
    });
    user::Click(Control(list, "B_Altera"));
    EXPECT_TRUE(user_.Done());
    EXPECT_EQ(errorsShown_.size(), 3u);
}

// A second DBSync while the group window and its modal detail window are
// open, the user typing a new description (the focus still in its edit, so
// the text is not in its field yet): the list shows its rows again, and the
// typed description is still in its edit and saved on the adopted connection.
TEST_F(GrupoIcmsHostConnection, ASecondDBSyncKeepsTheRowsAndTheTypedChange) {
    TForm& list = OpenList();
    auto other = server_.Connect();
    std::string typed;
    Grid(list).ClickRow(1);  // group code 20
    user_.Play([&](TForm& detail) {
        auto& description = Control<TCustomEdit>(detail, "DBEdit2");
        user::Focus(description);
        user::Type(detail, "Embutidos revistos");  // focusing selects the text: it is replaced
        typed = description.Text();
        dbSync_(nullptr, other.get(), nullptr);
        EXPECT_EQ(Grid(list).RowCount(), 3);
        EXPECT_EQ(description.Text(), typed);
        user::Click(Control(detail, "B_Grava"));
        if (detail.Showing()) user::Press(detail, VK_ESCAPE);
    });
    user::Click(Control(list, "B_Altera"));
    EXPECT_TRUE(user_.Done());
    EXPECT_TRUE(errorsShown_.empty());
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    ASSERT_EQ(typed, "Embutidos revistos");
    EXPECT_EQ(Stored("SELECT DESCRICAO FROM KELVO_VEN.GRUPO_ICMS WHERE CODIGO_GRUPO_ICMS = 20"), typed);
    EXPECT_EQ(Grid(list).RowCount(), 3);
    adopted_ = std::move(other);  // the library keeps it until LibExit
}

// A group's detail opened and closed, then the list sorted by a title click
// (its query opened again after the detail's): a DBSync brings both back
// without a word, the list first, and the detail opens on the group chosen.
TEST_F(GrupoIcmsHostConnection, ADBSyncAfterTheListWasSortedKeepsEverythingSilently) {
    TForm& list = OpenList();
    Grid(list).ClickRow(1);
    user_.Play([](TForm& detail) { user::Press(detail, VK_ESCAPE); });
    user::Click(Control(list, "B_Altera"));
    ASSERT_TRUE(user_.Done());
    Grid(list).ClickTitle(1);  // by description

    auto other = server_.Connect();
    dbSync_(nullptr, other.get(), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_TRUE(errorsShown_.empty());
    EXPECT_EQ(Grid(list).RowCount(), 3);
    const TForm* hidden = FormNamed("F_Grupo_Icms_Detalhe");
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(dynamic_cast<db::TQuery&>(*hidden->FindComponent("Q_Item_Grupo_Icms")).Active())
        << "the detail's rules are open again, as they were";
    Grid(list).ClickRow(0);
    const std::string code = dynamic_cast<db::TQuery&>(*list.FindComponent("Q_Grupo_Icms"))
                                 .FieldByName("CODIGO_GRUPO_ICMS")->AsString();
    const std::string rules = Stored(
        "SELECT COUNT(*) FROM KELVO_VEN.ITEM_GRUPO_ICMS i JOIN KELVO_VEN.GRUPO_ICMS g "
        "ON g.SEQUENCIAL_GRUPO_ICMS = i.SEQUENCIAL_GRUPO_ICMS WHERE g.CODIGO_GRUPO_ICMS = " + code);
    user_.Play([&](TForm& detail) {
        EXPECT_EQ(Control<TCustomEdit>(detail, "DBEdit1").Text(), code);
        EXPECT_EQ(std::to_string(Grid(detail).RowCount()), rules);
        user::Press(detail, VK_ESCAPE);
    });
    user::Click(Control(list, "B_Altera"));
    EXPECT_TRUE(user_.Done());
    adopted_ = std::move(other);  // the library keeps it until LibExit
}

// When the group being edited changed on the server meanwhile, the edit is
// not laid over the other change: the user is told which values were not
// kept, and the server keeps the other change.
TEST_F(GrupoIcmsHostConnection, AChangeThatCannotBeKeptIsListedToTheUser) {
    TForm& list = OpenList();
    std::string typed;
    Grid(list).ClickRow(1);
    user_.Play([&](TForm& detail) {
        auto& description = Control<TCustomEdit>(detail, "DBEdit2");
        user::Focus(description);
        user::Type(detail, "Embutidos revistos");  // focusing selects the text: it is replaced
        typed = description.Text();
        hostschema::ExecuteStatement(
            check_->Raw(), "UPDATE KELVO_VEN.GRUPO_ICMS SET DESCRICAO = 'Outra' WHERE CODIGO_GRUPO_ICMS = 20");
        user_.Answer(mrOk);
        dbSync_(nullptr, connection_.get(), nullptr);
        user::Press(detail, VK_ESCAPE);
    });
    user::Click(Control(list, "B_Altera"));
    EXPECT_TRUE(errorsShown_.empty());
    const std::vector<std::string> messages = Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages[0].find("não foi possível manter"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("Q_Grupo_Icms"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("DESCRICAO = " + typed), std::string::npos) << messages[0];
    EXPECT_EQ(Stored("SELECT DESCRICAO FROM KELVO_VEN.GRUPO_ICMS WHERE CODIGO_GRUPO_ICMS = 20"), "Outra");
    EXPECT_EQ(Grid(list).RowCount(), 3);
}

// A rights row the plug-in cannot read (a text where a number belongs): the
// user is told which right it is, the right counts as a missing one does
// (granted), and the window opens, modal or not. Nothing reaches the host.
TEST_F(GrupoIcmsHostConnection, AnUnreadableRightIsNamedAndTheWindowOpens) {
    hostschema::ExecuteStatement(check_->Raw(),
                                 "INSERT INTO KELVO.USUARIO_DIREITO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) "
                                 "VALUES ('TESTER', 0, 'sim', 0)");
    const std::string warning =
        "Não foi possível ler o direito NO_UPDATE do usuário: o valor \"sim\" não é um número. Ele vale como não "
        "definido, isto é, o acesso é permitido. Peça ao administrador do sistema que corrija os direitos do usuário.";
    for (bool modal : {true, false}) {
        SCOPED_TRACE(modal ? "modal" : "not modal");
        user_.Answer(mrOk);
        bool shown = false;
        if (modal)
            user_.Play([&shown](TForm& window) {
                shown = true;
                EXPECT_EQ(Control(window, "B_Altera").Caption(), "&Altera");
                user::Click(Control(window, "B_Sair"));
            });
        EXPECT_NO_THROW(executa_(nullptr, modal));
        EXPECT_TRUE(user_.Done());
        EXPECT_EQ(shown, modal);
    }
    const TForm* list = FormNamed("F_Grupo_Icms");
    ASSERT_NE(list, nullptr) << "the window opened without waiting stays";
    EXPECT_EQ(Control(*list, "B_Altera").Caption(), "&Altera");
    EXPECT_EQ(Messages(), std::vector<std::string>(2, warning));
    EXPECT_TRUE(errorsShown_.empty());

    // The print exports too: without a freight-bill window there is nothing to print.
    using PrintExport = void (*)(hostwin::TF_Fretes_CTRC*&);
    for (const char* name : {"ex_Impressao_Frete_CTRC_Oskelund", "ex_impressao_frete_ctrc_durmand"}) {
        SCOPED_TRACE(name);
        auto print = reinterpret_cast<PrintExport>(::dlsym(library_, name));
        ASSERT_NE(print, nullptr);
        hostwin::TF_Fretes_CTRC* none = nullptr;
        ReadNextError();
        EXPECT_NO_THROW(print(none));
        EXPECT_TRUE(user_.Done());
    }
    EXPECT_EQ(errorsShown_.size(), 2u);
}

}  // namespace
