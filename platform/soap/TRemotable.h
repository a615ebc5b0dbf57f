// TRemotable: the base of every data contract and of the value classes.
//
// A contract owns the objects in its fields and frees them when it is freed;
// see ReleaseFields for the order. Contracts cannot be copied: every owned
// object has exactly one holder, so a message is always a tree.
//
// The destroy observer lets a test see which objects are freed and in which
// order; it is not set in normal running.
#pragma once

#include <span>

#include "platform/soap/TypeInfo.h"

namespace soap {

class TRemotable {
public:
    TRemotable() = default;
    virtual ~TRemotable();
    TRemotable(const TRemotable&) = delete;
    TRemotable& operator=(const TRemotable&) = delete;

    // The TypeInfo of the object's own class.
    virtual const TypeInfo& ClassType() const;

    // Called with every TRemotable as it is freed (nullptr: none). Returns the
    // observer it replaces.
    using DestroyObserver = void (*)(const TRemotable* object, void* context);
    static DestroyObserver SetDestroyObserver(DestroyObserver observer, void* context = nullptr);
};

const TypeInfo& SoapTypeOf(const TRemotable*);

// A new, empty object of a contract or value class; nullptr for a type that
// cannot be created (an array, an enumeration).
TRemotable* CreateObject(const TypeInfo& type);

// Frees what a contract's fields own, in this order: for each array of
// contracts in field order, every element in index order and then the array;
// then each object field (contract, date-time, decimal) in field order.
// Each slot and field is cleared before its object is freed. Texts, values,
// arrays of values and XML-document references go with the members.
void ReleaseFields(TRemotable& object, std::span<const FieldInfo> fields);

}  // namespace soap
