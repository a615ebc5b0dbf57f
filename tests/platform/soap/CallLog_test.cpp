// The registration log: every call reads back in order with its arguments,
// however many arguments each has and wherever its storage block ends.
#include "platform/soap/CallLog.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace soap {
namespace {

// A call of the first `count` (at most 7) of `args`, as a registry makes it.
void AddFirst(CallLog& log, std::string_view operation, std::string_view subject,
              const std::vector<CallArgument>& args, std::size_t count) {
    // The length of an initializer list is fixed where it is written, so each count needs its own
    // call, and every count above 6 passes seven.
    switch (count) {
    case 0: log.Add(operation, subject, {}); break;
    case 1: log.Add(operation, subject, {args[0]}); break;
    case 2: log.Add(operation, subject, {args[0], args[1]}); break;
    case 3: log.Add(operation, subject, {args[0], args[1], args[2]}); break;
    case 4: log.Add(operation, subject, {args[0], args[1], args[2], args[3]}); break;
    case 5: log.Add(operation, subject, {args[0], args[1], args[2], args[3], args[4]}); break;
    case 6: log.Add(operation, subject, {args[0], args[1], args[2], args[3], args[4], args[5]}); break;
    default: log.Add(operation, subject, {args[0], args[1], args[2], args[3], args[4], args[5], args[6]}); break;
    }
}

TEST(CallLog, ReadsEveryCallBackInOrderWhereverItsBlockEnds) {
    CallLog log;
    std::vector<std::string> expected;
    // The reserve keeps push_back from moving earlier strings, so each subject stays where it was
    // when it was logged.
    std::vector<std::string> subjects;  // outlive the log, as descriptions do
    subjects.reserve(5000);
    for (int i = 0; i < 5000; ++i) {
        subjects.push_back("Subject" + std::to_string(i));
        // The quotes and backslash check that each Quoted argument reads back in Lines just as its
        // own ToString writes it.
        const std::string text = "a \"text\" \\ " + std::to_string(i);
        const std::vector<CallArgument> args = {
            CallArgument::Quoted(text), CallArgument::Plain("ocDefault"), CallArgument::Count(i),
            CallArgument::Quoted(""),   CallArgument::Plain("true"),      CallArgument::Quoted(text),
            CallArgument::Count(0)};
        // For i from 0 to 7 this gives 0,5,2,7,4,1,6,3. The i/8 term shifts the cycle every eight
        // calls, so every count comes to follow every other.
        const std::size_t count = (i * 5 + i / 8) % 8;  // every length next to every other
        const std::string_view operation = i % 3 == 0 ? "RegisterXSClass" : "RegisterParamInfo";
        AddFirst(log, operation, subjects.back(), args, count);
        std::string line = std::string(operation) + "(" + subjects.back();
        for (std::size_t a = 0; a < count; ++a) line += ", " + args[a].ToString();
        expected.push_back(line + ")");
    }
    EXPECT_EQ(log.Lines(), expected);
    ASSERT_EQ(log.Size(), expected.size());
    // i % 3 == 0 holds for 1667 of the 5000 values (0, 3, …, 4998), and the rest are
    // RegisterParamInfo.
    EXPECT_EQ(log.Count("RegisterXSClass"), 1667u);
    EXPECT_EQ(log.Count("RegisterParamInfo"), 3333u);
    EXPECT_EQ(log.Count("RegisterInterface"), 0u);
    EXPECT_EQ(log.Calls().front().ToString(), expected.front());
    EXPECT_EQ(log.Calls().back().ToString(), expected.back());
    const auto calls = log.Calls();
    // The range that Calls returns must copy into a vector of RegistrationCall with every call in
    // it.
    const std::vector<RegistrationCall> copied(calls.begin(), calls.end());
    ASSERT_EQ(copied.size(), expected.size());
    EXPECT_EQ(copied[4999].subject, "Subject4999");
}

#define ARG4(a) a, a, a, a
#define ARG16(a) ARG4(a), ARG4(a), ARG4(a), ARG4(a)
#define ARG64(a) ARG16(a), ARG16(a), ARG16(a), ARG16(a)
// 3×64 + 3×16 + 3×4 + 3 = 255 copies of the argument.
#define ARG255(a) ARG64(a), ARG64(a), ARG64(a), ARG16(a), ARG16(a), ARG16(a), ARG4(a), ARG4(a), ARG4(a), a, a, a

TEST(CallLog, ACallHasAtMost255Arguments) {
    CallLog log;
    const CallArgument text = CallArgument::Quoted("x");
    log.Add("Op", "A", {CallArgument::Count(1)});
    // Add returns what it stored, and the last of the 255 arguments still reads back.
    const auto kept = log.Add("Op", "B", {ARG255(text)});
    ASSERT_EQ(kept.size(), 255u);
    EXPECT_EQ(kept[254].text(), "x");
    // A 256th argument throws, and since Size is 3 afterwards, no call is added.
    EXPECT_THROW(log.Add("Op", "C", {ARG255(text), text}), std::length_error);
    log.Add("Op", "D", {});
    ASSERT_EQ(log.Size(), 3u);
    const std::vector<std::string> lines = log.Lines();
    EXPECT_EQ(lines[0], "Op(A, 1)");
    // Each argument adds the five characters of ", \"x\"" to the five of "Op(B)".
    EXPECT_EQ(lines[1].size(), std::string("Op(B)").size() + 255 * std::string(", \"x\"").size());
    EXPECT_EQ(lines[2], "Op(D)");
}

TEST(CallLog, ClearForgetsEveryCall) {
    CallLog log;
    for (int i = 0; i < 1000; ++i) log.Add("Op", "A", {CallArgument::Quoted("kept"), CallArgument::Count(i)});
    log.Clear();
    EXPECT_EQ(log.Size(), 0u);
    EXPECT_TRUE(log.Calls().empty());
    EXPECT_TRUE(log.Lines().empty());
    // After Clear the log takes new calls, and the old operation counts zero.
    log.Add("Other", "B", {CallArgument::Quoted("again")});
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Other(B, \"again\")"});
    EXPECT_EQ(log.Count("Op"), 0u);
}

}  // namespace
}  // namespace soap
