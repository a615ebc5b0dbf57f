// The demo's visit of an ICMS rule's three lists (DemoIcmsLists.cpp).
#pragma once

#include <string>

namespace ui {
class TForm;
class ScriptedResponder;
}  // namespace ui

namespace demo {

// On the shown rule item window: each list tab in turn with a picture, then
// the rule's "CP" tax benefit opened in the tax-benefit window with a picture,
// and closed unchanged. Pictures go into the folder out.
void ShowIcmsRuleLists(ui::TForm& item, const std::string& out, ui::ScriptedResponder& user);

}  // namespace demo
