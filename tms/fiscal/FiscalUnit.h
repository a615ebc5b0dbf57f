// What a fiscal-document unit (FiscalUnits.h) registers, given its
// interface's name, identifier, unit and operations.
//
// Each unit registers as the cargo unit does, by the table form
// (platform/soap/tables/UnitRegistration.h), over the fiscal catalogue: the
// whole closure of its operations' types, in the order of the planner
// (platform/soap/tables/RegistrationPlan.h). The
// fiscal endpoints add three parameter kinds: a StreamBody is registered in
// the WCF message namespace without an item name, an enumeration with its
// namespace, a nillable date-time with none; all of them with the option
// word of their nillability (not nillable: 0).
#pragma once

#include <span>
#include <string_view>

#include "platform/soap/IInvokable.h"
#include "platform/soap/Registries.h"
#include "platform/soap/tables/RegistrationPlan.h"
#include "platform/soap/tables/UnitRegistration.h"
#include "tms/fiscal/FiscalOperations.h"

namespace tms::fiscal {

using FiscalUnit = soap::tables::UnitDescription;

// The interface's description, built once per unit by its StaticInfo().
soap::InterfaceInfo DescribeInterface(const FiscalUnit& unit);
// A registration plan of the unit over the fiscal catalogue, with its
// texts, made at run time; soap::tables::RegisterUnit registers its Plan(). The
// units' own plans are constants (FiscalUnits.cpp). The unit must outlive
// the plan.
soap::tables::OwnedUnitPlan PlanUnit(const FiscalUnit& unit);

}  // namespace tms::fiscal
