// TXSDecimal: the value class of xs:decimal fields and parameters.
//
// The value is kept as its decimal text ("1234.56"), as it travels, so no
// digit is lost to a binary float. Contracts only hold, hand over and free
// these objects; nothing here checks the text.
#pragma once

#include <string>

#include "platform/soap/TRemotable.h"

namespace soap {

class TXSDecimal : public TRemotable {
public:
    TXSDecimal() = default;
    explicit TXSDecimal(std::string decimalString) : text_(std::move(decimalString)) {}

    const std::string& DecimalString() const { return text_; }
    void SetDecimalString(std::string text) { text_ = std::move(text); }

    const TypeInfo& ClassType() const override;

private:
    std::string text_ = "0";
};

const TypeInfo& SoapTypeOf(const TXSDecimal*);

}  // namespace soap
