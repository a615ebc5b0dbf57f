// Query parameters and the scan of a statement's parameter names.
#include "platform/db/TParam.h"

#include <unordered_set>

#include "platform/db/EDBEngineError.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/LibraryLifetime.h"
#include "platform/sql/Tokenizer.h"

namespace db {

// One Null variant shared by every parameter that is new or cleared, and returned by BoundValue
// for empty texts, so a Null never needs an allocation of its own.
const std::shared_ptr<const rtl::Variant>& TParam::NullValue() {
    static const rtl::LibraryLifetime<std::shared_ptr<const rtl::Variant>> null(
        std::make_shared<const rtl::Variant>());
    return *null;
}

// Set replaces the value first. The type is inferred only while it is still Unknown, so a type
// from SetDataType or a typed setter survives. For example, after SetAsFloat(1), SetValue("7")
// keeps Float. A Null value leaves the type Unknown.
void TParam::SetValue(const rtl::Variant& value) {
    Set(value);
    if (dataType_ != TFieldType::Unknown) return;
    switch (value.Type()) {
        case rtl::VarType::Integer: dataType_ = TFieldType::Integer; break;
        case rtl::VarType::Float: dataType_ = TFieldType::Float; break;
        case rtl::VarType::Text: dataType_ = TFieldType::String; break;
        case rtl::VarType::Boolean: dataType_ = TFieldType::Boolean; break;
        case rtl::VarType::DateTime: dataType_ = TFieldType::DateTime; break;
        case rtl::VarType::Null: break;
    }
}

std::shared_ptr<const rtl::Variant> TParam::BoundValue() const {
    const rtl::Variant& value = *value_;
    // A Null is bound as the parameter's own pointer, whatever the data type.
    if (value.IsNull()) return value_;
    auto bound = [](rtl::Variant converted) { return std::make_shared<const rtl::Variant>(std::move(converted)); };
    // Oracle reads '' as Null.
    const std::string* text = value.TextIf();
    switch (dataType_) {
        case TFieldType::String:
        case TFieldType::Memo:
        case TFieldType::Blob: {
            // A text value under a text-like type is shared without a copy unless it is empty. A
            // non-text value is turned into text, so the integer 5 under String binds "5".
            if (text) return text->empty() ? NullValue() : value_;
            std::string converted = value.AsString();
            return converted.empty() ? NullValue() : bound(std::move(converted));
        }
        // Numeric, date and boolean types always build a new variant through the matching
        // conversion, even when the value already has that type.
        case TFieldType::Integer: return bound(static_cast<long long>(value.AsInteger()));
        case TFieldType::Float: return bound(value.AsFloat());
        case TFieldType::DateTime: return bound(rtl::Variant::FromDateTime(value.AsDateTime()));
        case TFieldType::Boolean: return bound(value.AsBoolean());
        case TFieldType::Unknown: break;
    }
    // Unknown binds the value by its own type, but an empty text still binds as Null.
    return text && text->empty() ? NullValue() : value_;
}

TParam* TParams::FindParam(std::string_view name) const {
    // Keys in byName_ are upper-cased, so ":Empresa" and "EMPRESA" find the same parameter.
    auto it = byName_.find(rtl::UpperCase(name));
    return it == byName_.end() ? nullptr : it->second;
}

TParam& TParams::ParamByName(std::string_view name) const {
    if (TParam* p = FindParam(name)) return *p;
    throw EDatabaseUsage("Parameter '" + std::string(name) + "' not found");
}

TParam& TParams::Add(std::string name) {
    items_.push_back(std::make_unique<TParam>(std::move(name)));
    // emplace does not overwrite an existing key. A second parameter with the same name stays in
    // items_, but FindParam keeps finding the first one.
    byName_.emplace(rtl::UpperCase(items_.back()->Name()), items_.back().get());
    return *items_.back();
}

void TParams::AssignValues(const TParams& other) {
    for (auto& p : items_)
        if (const TParam* source = other.FindParam(p->Name())) *p = *source;
}

std::vector<std::string> ParseParamNames(std::string_view oracleSql) {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;  // upper-cased
    sql::Tokenizer tokenizer(oracleSql);
    for (sql::Token t = tokenizer.Next(); t.kind != sql::TokenKind::End; t = tokenizer.Next()) {
        if (t.kind != sql::TokenKind::Parameter) continue;
        // The token's first character is its marker, so ":empresa" gives "empresa".
        std::string_view name = t.text.substr(1);
        // Only the first spelling of a name is kept, so ":A … :a" lists just "A".
        if (seen.insert(rtl::UpperCase(name)).second) names.emplace_back(name);
    }
    return names;
}

}  // namespace db
