// The library's state after LibExit, as the exports see it.
#include "host/LibraryRelease.h"

#include <string>

#include "host/TDataModule_Library.h"
#include "platform/hostschema/Settings.h"
#include "platform/rtl/Exceptions.h"

namespace host {

namespace {

// Starts false, so before any LibExit the check never throws.
bool released = false;

}  // namespace

void NoteReleased() { released = true; }
void NoteAdopted() { released = false; }

void CheckReachableAfterRelease() {
    // A library the host has adopted again through DBSync is not checked at all.
    if (!released) return;
    // LibExit frees the data module and clears this global, so a null here means no query of the
    // library has a database.
    if (!DataModule_Library)
        throw rtl::Exception(
            "O módulo Kelvo foi encerrado pelo sistema principal e não tem mais a conexão com o banco de dados. "
            "Entre de novo no sistema principal para que ele conecte o módulo outra vez.");
    const db::TDatabase* database = DataModule_Library->Database1;
    // A connected database passes; an unconnected one passes only when its parameters name a
    // server it could connect to by itself.
    if (!database->Connected() && database->Params().Values("SERVER NAME").empty())
        throw rtl::Exception(
            "O módulo Kelvo foi encerrado pelo sistema principal e não recebeu de novo a conexão com o banco de "
            "dados; sem ela, só se conectaria ao servidor da configuração " +
            std::string(hostschema::kServerName) +
            ", que está vazia. Entre de novo no sistema principal para que ele conecte o módulo outra vez.");
}

}  // namespace host
