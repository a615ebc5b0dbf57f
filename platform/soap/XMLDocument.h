// IXMLDocument: a counted reference to an XML document.
//
// The one contract field of this kind (a dataset schema) holds the reference
// and releases it with the contract; the document lives as long as anyone
// holds a reference. The document keeps its text; nothing here parses it.
//
//   soap::IXMLDocument doc = soap::NewXMLDocument("<xs:schema/>");
//   dataset->SetSchema(doc);   // two references now; the contract drops its own
#pragma once

#include <memory>
#include <string>

namespace soap {

class TXMLDocument {
public:
    explicit TXMLDocument(std::string xml = {}) : xml_(std::move(xml)) {}
    const std::string& XML() const { return xml_; }
    void SetXML(std::string xml) { xml_ = std::move(xml); }

private:
    std::string xml_;
};

using IXMLDocument = std::shared_ptr<TXMLDocument>;

inline IXMLDocument NewXMLDocument(std::string xml = {}) {
    return std::make_shared<TXMLDocument>(std::move(xml));
}

}  // namespace soap
