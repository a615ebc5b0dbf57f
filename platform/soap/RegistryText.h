// RegistryText: a pair of registries written out as stable text, for tests
// and for review against the service descriptions.
//
// Interfaces first, in registration order, with their namespace, encoding,
// action pattern, options, operations and infos; then the type entries in
// registration order with their fields (or values, or item type) and their
// external field names. The same registrations always give the same text.
//
//   interface ISDMCep {FBC15975-...} unit WS_CEP
//     namespace "urn:U_SDM-ISDMCep" encoding "utf-8" options ioHasDefaultSOAPAction ioHasNamespace
//     action "urn:U_SDM-ISDMCep#%operationName%"
//     operation ConsultaCep(const pHashAut: string, ...): CepStructArray
//   class CepStruct "urn:ActionWebService" "CepStruct"
//     field cod_munic: string flags 0
#pragma once

#include <string>

#include "platform/soap/Registries.h"

namespace soap {

std::string FormatRegistries(const Registries& registries);

}  // namespace soap
