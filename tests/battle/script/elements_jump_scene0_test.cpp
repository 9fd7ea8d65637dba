// The elements by their own words, the random jump's later targets, and
// scene 0, which no index names.
#include "tests/battle/script/script_trace_fixture.h"

#include "battle/scene/scene_file.h"
#include "battle/role/mon_record.h"

namespace script_trace {
namespace {

TEST_F(TraceTest, TheElementsTakeTheWordsAfterTheRole) {
    LoadOne("elements 1 9 -2 3 -4 127");
    RunFightScript();
    const int8_t want[5] = {9, -2, 3, -4, 127};
    for (int e = 0; e < 5; ++e) EXPECT_EQ(MonElementOf(gMonRoles[1].monRecord, e), want[e]) << e;
}

// Each target of a random jump is reached, and only those.
TEST_F(TraceTest, TheRandomJumpReachesEachOfItsTargets) {
    int seen[4] = {};
    for (int i = 0; i < 40; ++i) {
        ResetStoryFlags();
        SetFlag(30);
        Load("battle 1\n  randjump a b c\n  fight 0\na:\n  setflag 1\n  fight 0\nb:\n  setflag 2\n  fight 0\nc:\n"
             "  setflag 3\n  fight 0\n");
        RunFightScript();
        RunFightScript();
        int flags = 0;
        for (int f = 1; f <= 3; ++f)
            if (IsFlag(f)) {
                ++seen[f];
                ++flags;
            }
        EXPECT_EQ(flags, 1);
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);
    EXPECT_EQ(Boxes(), 0u);
}

TEST(SceneIndexPins, SceneZeroIsNeverNamed) {
    std::vector<uint8_t> h(kSceneHeaderBytes, 0);
    h[kSceneCountsAt + 0] = 1;
    h[kSceneCountsAt + 1] = 1;
    for (uint32_t entry = 0; entry < 4; ++entry) h[4 * entry] = uint8_t(100 + entry);
    uint32_t k = 77;
    EXPECT_FALSE(SceneRecordIndex(h.data(), 0, 0, &k));
    EXPECT_EQ(k, 77u);
    EXPECT_TRUE(SceneRecordIndex(h.data(), 1, 0, &k));
    EXPECT_EQ(k, 101u);
}

}  // namespace
}  // namespace script_trace
