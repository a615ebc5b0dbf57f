/*
 * Tests that an owner component frees the components it owns in reverse order of creation, that
 * one deleted early leaves its owner's list, and that the application passes exceptions to its
 * handler but drops aborts.
 */
#include "platform/rtl/Component.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/Application.h"
#include "platform/rtl/Exceptions.h"

namespace {

// A component that adds its name to a shared log when destroyed, so the test can read the order of
// destruction; the log must outlive every Logged.
struct Logged : rtl::TComponent {
    Logged(rtl::TComponent* owner, std::string n, std::vector<std::string>& log) : TComponent(owner), log_(log) {
        SetName(std::move(n));
    }
    ~Logged() override { log_.push_back(Name()); }
    std::vector<std::string>& log_;
};

}  // namespace

TEST(Component, OwnerFreesLastCreatedFirstAndEarlyFreeDetaches) {
    std::vector<std::string> log;
    {
        rtl::TComponent owner;
        new Logged(&owner, "a", log);
        auto* b = new Logged(&owner, "b", log);
        new Logged(&owner, "c", log);
        // Deleting b first takes it out of the owner's list, so the owner later frees only a and
        // c.
        delete b;
        EXPECT_EQ(owner.ComponentCount(), 2);
        // Asking for "A" finds "a", so the name lookup ignores case.
        EXPECT_NE(owner.FindComponent("A"), nullptr);
    }
    // b is logged by its own delete; the owner, at the end of the block, then frees c, the last
    // created, before a.
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c", "a"}));
}

TEST(Application, RoutesExceptionsAndDropsAborts) {
    rtl::TApplication app;
    std::vector<std::string> seen;
    app.SetOnException([&](rtl::TComponent*, const std::exception& e) { seen.push_back(e.what()); });
    // The abort reaches HandleException but never the handler, so only "boom" is recorded.
    app.HandleException(nullptr, rtl::EAbort());
    app.HandleException(nullptr, rtl::Exception("boom"));
    EXPECT_EQ(seen, (std::vector<std::string>{"boom"}));
}
