// Texts joined from pieces: the compiler's joined texts and a run-time join
// give the same views, each text whole, the viewed ones unchanged.
#include "platform/soap/tables/ConstantTexts.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace soap::tables {
namespace {

constexpr std::string_view kKept = "kept as it stands";

// Joins every shape of text: several pieces, one, none, an empty piece, and
// a text viewed without a copy between joined ones.
constexpr void JoinSamples(TextJoiner& out) {
    out.Add({"[ReturnName=\"", "AdicionarCarga", "Result\"]"});
    out.Add({"alone"});
    out.Add({});
    out.View(kKept);
    out.Add({"", "x", ""});
}

const std::vector<std::string_view> kExpected = {
    "[ReturnName=\"AdicionarCargaResult\"]", "alone", "", kKept, "x",
};

using Samples = JoinedTexts<&JoinSamples>;
static_assert(Samples::kViews[0] == "[ReturnName=\"AdicionarCargaResult\"]");
static_assert(Samples::kViews[3].data() == kKept.data(), "a viewed text is not copied");

TEST(ConstantTexts, TheCompilersJoinGivesEveryTextWhole) {
    ASSERT_EQ(Samples::kViews.size(), kExpected.size());
    for (std::size_t i = 0; i < kExpected.size(); ++i) EXPECT_EQ(Samples::kViews[i], kExpected[i]) << "text " << i;
    EXPECT_EQ(Samples::kChars.size(), kExpected[0].size() + 5 + 1);  // the viewed text takes no characters
}

TEST(ConstantTexts, ARunTimeJoinGivesTheSameTexts) {
    TextJoiner count;
    JoinSamples(count);
    std::vector<char> chars(count.Chars());
    TextJoiner write(chars);
    JoinSamples(write);
    std::vector<std::string_view> views(count.Texts());
    TextJoiner view(chars, views);
    JoinSamples(view);
    EXPECT_EQ(views, kExpected);
    EXPECT_EQ(std::string(chars.begin(), chars.end()), std::string(Samples::kChars.begin(), Samples::kChars.end()));
}

}  // namespace
}  // namespace soap::tables
