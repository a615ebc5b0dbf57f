// The operations of INFe, ICTe and IMDFe in declaration order, with their
// parameters and results, generated from NFeOperations.def, CTeOperations.def
// and MDFeOperations.def in the cargo unit's operation form
// (tms/cargo/CargasOperations.h); their types are ids of the fiscal
// catalogue (FiscalTypeInfo.h).
//
//   NFeOperations()[1].name == "EnviarStreamImagemCanhoto"
#pragma once

#include <span>

#include "tms/cargo/CargasOperations.h"
#include "tms/fiscal/FiscalTypeInfo.h"

namespace tms::fiscal {

using cargo::OperationInfo;
using cargo::ParameterInfo;

std::span<const OperationInfo> NFeOperations();
std::span<const OperationInfo> CTeOperations();
std::span<const OperationInfo> MDFeOperations();

// Whether a parameter has a registration of its own: its type lies in a
// namespace or it is nillable (the cargo unit's rule, over this catalogue).
bool IsRegistered(const ParameterInfo& parameter);

}  // namespace tms::fiscal
