// Prints everything the cargo unit registers, as the registries hold it:
// the interface with its operations and infos, then every class and type
// entry with its fields, values or items and its external field names.
//
//   print_wscargas_registry > cargas.txt
#include <iostream>

#include "platform/soap/Registries.h"
#include "platform/soap/RegistryText.h"
#include "tms/cargo/WSCargas.h"

int main() {
    soap::Registries registries;
    tms::cargo::RegisterCargas(registries);
    std::cout << soap::FormatRegistries(registries);
    return 0;
}
