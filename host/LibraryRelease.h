// Whether LibExit released the library and the host has not given it its
// connection again since, and what the exports tell the user then.
//
// After LibExit nothing of the library reaches the host's database until the
// next DBSync: the data module is gone (the print exports do not start the
// library again), or the group window's export made it again with the
// design-time parameters, with which it can connect only to the server the
// installation's settings name. Where no query could reach a database, the
// export says so in the user's words instead of the database layer's.
#pragma once

namespace host {

// LibExit marks the library released; DBSync marks it adopted again.
void NoteReleased();
void NoteAdopted();

// Throws rtl::Exception, in Portuguese, when the library is released and a
// query of it could reach no database: the data module is gone, or it has
// neither a connection nor a server to connect to by itself. Does nothing
// otherwise.
void CheckReachableAfterRelease();

}  // namespace host
