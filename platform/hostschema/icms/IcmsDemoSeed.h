// The demo server's ICMS contents: destinations, countries and their taxes,
// operation natures, a chart of accounts with cost objects, title species,
// suppliers, ICMS history codes, monophasic fuels, DIEF operations, the
// benefit kinds with their formulas and note variables, and three groups
// (beef, industrialised products, fuels) whose rules cover several
// destinations, categories (the inactive one included) and tax situations,
// with added taxes, a price-list exception and tax benefits.
//
// Keys of the demo rows are below 1000, where the sequences begin.
//
//   auto server = hostschema::OpenServer(folder, "TESTER");
//   hostschema::SeedIcmsDemo(*server);   // a window test's server
#pragma once

namespace db {
class Connection;
}

namespace hostschema {

// Fills a fresh server (OpenServer, no demo seeded) with the frame's demo
// rows (companies, settings, tax situations, order categories; DemoSeed.h)
// and the ICMS rows, and lets the connection's user choose companies 1 and 2,
// as one transaction. Creates no user or role.
void SeedIcmsDemo(db::Connection& connection);

// Adds only the ICMS rows, on a server that has the frame's demo rows. Issues
// no transaction of its own (the demo seeding holds one).
void SeedIcmsRows(db::Connection& connection);

}  // namespace hostschema
