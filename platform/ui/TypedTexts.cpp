// Typed texts written into their fields.
#include "platform/ui/TypedTexts.h"

#include <exception>

#include "platform/ui/DataLink.h"
#include "platform/ui/Forms.h"

namespace ui {

namespace {

// Walks the ownership tree depth first: each component is checked, then its own components are
// visited, so controls owned by panels or frames are reached too. A std::exception from one
// control's UpdateRecord becomes a "field: message" line, and the walk goes on to the next
// control.
void WriteOwned(const rtl::TComponent& owner, const std::function<bool(const db::TDataSet&)>& among,
                std::vector<std::string>& refused) {
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        rtl::TComponent* component = owner.Components(i);
        if (auto* control = dynamic_cast<TDataControl*>(component)) {
            const db::TDataSet* dataSet = control->DataLink().DataSet();
            if (dataSet && among(*dataSet)) {
                try {
                    control->UpdateRecord();
                } catch (const std::exception& e) {
                    refused.push_back(control->DataField() + ": " + e.what());
                }
            }
        }
        // Recurses for every component, data control or not, since any component may own further
        // controls.
        WriteOwned(*component, among, refused);
    }
}

}  // namespace

std::vector<std::string> WriteTypedTexts(const std::function<bool(const db::TDataSet&)>& among) {
    std::vector<std::string> refused;
    // One list gathers the refusals of all windows, in the order Forms() gives them.
    for (const TForm* form : Forms()) WriteOwned(*form, among, refused);
    return refused;
}

}  // namespace ui
