// Linked into every test program: each window a test shows is checked, on
// every page of its page controls, for visible sibling controls lying over
// one another and for captions their own control cuts, so a layout fault
// fails the test that opened the window, naming the controls.
#include <gtest/gtest.h>

#include "platform/ui/Forms.h"
#include "platform/ui/Layout.h"

namespace {

const int kObserver = ui::AddFormShowObserver([](ui::TForm& form) {
    std::string overlaps = ui::DescribeOverlaps(form);
    if (!overlaps.empty()) ADD_FAILURE() << "Window " << form.Name() << " has overlapping controls:\n" << overlaps;
    std::string cuts = ui::DescribeCutCaptions(form);
    if (!cuts.empty()) ADD_FAILURE() << "Window " << form.Name() << " cuts captions:\n" << cuts;
});

}  // namespace
