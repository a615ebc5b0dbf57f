// TXSDateTime: the value class of xs:dateTime fields and parameters.
//
// Contracts only hold, hand over and free these objects; the value is a
// date-time of the run-time basics (days since 30 Dec 1899).
#pragma once

#include "platform/rtl/DateTime.h"
#include "platform/soap/TRemotable.h"

namespace soap {

class TXSDateTime : public TRemotable {
public:
    TXSDateTime() = default;
    explicit TXSDateTime(rtl::TDateTime value) : value_(value) {}

    rtl::TDateTime AsDateTime() const { return value_; }
    void SetAsDateTime(rtl::TDateTime value) { value_ = value; }

    const TypeInfo& ClassType() const override;

private:
    rtl::TDateTime value_ = 0;
};

const TypeInfo& SoapTypeOf(const TXSDateTime*);

}  // namespace soap
