// The metering allocator: what it charges to a meter, to whom a free is
// credited, and what happens at the bound (nothing fails; the meter notes
// it and lowers the length limit).
#include "platform/sql/EngineMemory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <thread>

namespace {

constexpr int64_t kMB = 1 << 20;

class EngineMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sql::InstallEngineAllocator());
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
    }
    void TearDown() override { sqlite3_close(db_); }
    int Length() const { return sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, -1); }
    sqlite3* db_ = nullptr;
};

TEST_F(EngineMemoryTest, ChargesThisThreadsAllocationsAndCreditsTheirFrees) {
    sql::MemoryMeter meter(db_, 64 * kMB);
    const int64_t before = meter.Used();
    void* block = sqlite3_malloc(4 * kMB);
    ASSERT_NE(block, nullptr);
    EXPECT_GE(meter.Used() - before, 4 * kMB);
    block = sqlite3_realloc(block, 8 * kMB);
    ASSERT_NE(block, nullptr);
    EXPECT_GE(meter.Used() - before, 8 * kMB);
    EXPECT_LT(meter.Used() - before, 9 * kMB);  // the old size was credited
    sqlite3_free(block);
    EXPECT_EQ(meter.Used(), before);
    EXPECT_GE(meter.Peak(), 8 * kMB);
    EXPECT_FALSE(meter.Passed());
}

// The host's allocations on its own thread are not the meter's; a block the
// meter's thread made is credited to it wherever it is freed.
TEST_F(EngineMemoryTest, AnotherThreadsAllocationsAreNotCharged) {
    sql::MemoryMeter meter(db_, 64 * kMB);
    const int64_t before = meter.Used();
    void* hosts = nullptr;
    std::thread([&] { hosts = sqlite3_malloc(32 * kMB); }).join();
    ASSERT_NE(hosts, nullptr);
    EXPECT_EQ(meter.Used(), before);
    void* mine = sqlite3_malloc(4 * kMB);
    ASSERT_NE(mine, nullptr);
    std::thread([&] {
        sqlite3_free(mine);
        sqlite3_free(hosts);
    }).join();
    EXPECT_EQ(meter.Used(), before);
}

// A block that outlives its meter (the engine keeps pages and schemas) is
// credited to nothing, also when its meter is in use again.
TEST_F(EngineMemoryTest, ABlockThatOutlivesItsMeterIsCreditedToNothing) {
    void* kept = nullptr;
    {
        sql::MemoryMeter meter(db_, 64 * kMB);
        kept = sqlite3_malloc(2 * kMB);
        ASSERT_NE(kept, nullptr);
    }
    sql::MemoryMeter next(db_, 64 * kMB);  // takes the same meter again
    const int64_t before = next.Used();
    sqlite3_free(kept);
    EXPECT_EQ(next.Used(), before);
}

// At the bound an allocation still succeeds (a failed one would end the
// statement with SQLITE_NOMEM); the bound is noted, and the length limit is
// what is left of one value's length past the bound, up again as memory is
// freed. The connection is not interrupted: a statement another thread runs
// on it goes on (the bounded statement's progress handler stops that one
// alone). The meter puts back the limit it found.
TEST_F(EngineMemoryTest, AtTheBoundNothingFailsAndOtherStatementsGoOn) {
    sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, 16 * kMB);
    sqlite3_stmt* running = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i FROM n",
                                 -1, &running, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(running), SQLITE_ROW);
    {
        sql::MemoryMeter meter(db_, 40 * kMB);
        void* first = sqlite3_malloc(20 * kMB);
        void* second = sqlite3_malloc(18 * kMB);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(Length(), 16 * kMB);
        EXPECT_FALSE(meter.Passed());
        EXPECT_EQ(sqlite3_step(running), SQLITE_ROW);
        void* third = sqlite3_malloc(12 * kMB);
        ASSERT_NE(third, nullptr);
        EXPECT_TRUE(meter.Passed());
        EXPECT_LE(Length(), 6 * kMB);  // 10 MB past the bound
        EXPECT_GT(Length(), 5 * kMB);
        EXPECT_EQ(sqlite3_step(running), SQLITE_ROW);
        void* fourth = sqlite3_malloc(10 * kMB);
        ASSERT_NE(fourth, nullptr);
        EXPECT_EQ(Length(), 1);
        sqlite3_free(fourth);
        sqlite3_free(third);
        EXPECT_EQ(Length(), 16 * kMB);
        sqlite3_free(second);
        sqlite3_free(first);
        EXPECT_TRUE(meter.Passed());  // once passed, for the rest of the meter's life
    }
    sqlite3_finalize(running);
    EXPECT_EQ(Length(), 16 * kMB);
}

// What a function takes outside the engine is charged while its charge
// lives; a charge that would pass the bound is refused and notes the bound.
// With no meter on the thread every charge is granted.
TEST_F(EngineMemoryTest, ChargesOfTheSystemsFunctions) {
    {
        sql::MemoryCharge unmetered;
        EXPECT_TRUE(unmetered.Add(size_t{1} << 40));
    }
    sql::MemoryMeter meter(db_, 64 * kMB);
    const int64_t before = meter.Used();
    {
        sql::MemoryCharge charge;
        EXPECT_TRUE(charge.Add(30 * kMB));
        EXPECT_TRUE(charge.Add(20 * kMB));
        EXPECT_EQ(meter.Used() - before, 50 * kMB);
        EXPECT_FALSE(charge.Add(20 * kMB));
        EXPECT_EQ(meter.Used() - before, 50 * kMB);
        EXPECT_TRUE(meter.Passed());
    }
    EXPECT_EQ(meter.Used(), before);
}

// A meter begun inside another (a second bounded statement on the same
// thread) charges its own, and the outer one meters again after it.
TEST_F(EngineMemoryTest, MetersNest) {
    sqlite3* inner = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &inner), SQLITE_OK);
    sql::MemoryMeter outer(db_, 64 * kMB);
    const int64_t outerBefore = outer.Used();
    void* block = nullptr;
    {
        sql::MemoryMeter nested(inner, 64 * kMB);
        block = sqlite3_malloc(4 * kMB);
        EXPECT_GE(nested.Used(), 4 * kMB);
        EXPECT_EQ(outer.Used(), outerBefore);
    }
    void* after = sqlite3_malloc(kMB);
    EXPECT_GE(outer.Used() - outerBefore, kMB);
    sqlite3_free(after);
    sqlite3_free(block);
    EXPECT_EQ(outer.Used(), outerBefore);
    sqlite3_close(inner);
}

}  // namespace
