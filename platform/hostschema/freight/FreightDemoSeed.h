// The demo server's freight bills: March 2024 bills of company 1 (and one of
// company 2) with and without rural properties, with and without their own
// delivery city, paid in cash, by bank slip or with no receivable title, in
// every situation (pending, printed, cancelled).
#pragma once

namespace db {
class Connection;
}

namespace hostschema {

// Adds the demo rows to a server that has the freight share installed. Issues
// no transaction of its own (the caller's demo seeding holds one).
void SeedFreightDemo(db::Connection& connection);

}  // namespace hostschema
