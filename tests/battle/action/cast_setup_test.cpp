// Magic's and items' first frame, case by case: the magic hits counted on
// the enemies it aims at (for their triggers), the target count held within
// the side, the ripple of flag 13 and the downing of flag 15, both magic's
// alone and flag 15 on the enemies only.
#include "battle/role/mon_record.h"
#include "tests/battle/action/action_fixture.h"

namespace {

// Enemies are made from object 1000, and the table here gives that record and a 300 one for each
// case.
class CastSetupPins : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        Table({{1000, ObjectRecordBytes("beast", 0, {})}, {300, ObjectRecordBytes("herb", 0, {})}});
    }
    void TearDown() override {
        // Frees any ripple still held before the base tear-down runs.
        FreeActionRipple();
        ActionTest::TearDown();
    }
};

TEST_F(CastSetupPins, TheFirstFrameByKindSideAndFlags) {
    struct Case {
        const char* what;
        uint16_t code;
        bool onParty;
        int whole;
        uint32_t flags;
        // ALk starts at 5 (Turn's last argument). Magic on all enemies gives 2: three enemies with
        // the second out leave two standing. Items on enemies keep 5.
        int32_t alkAfter;             // from 5
        // One-target magic aims at enemy 2 (BeginRoleAction's argument), so only it counts. On all
        // enemies, the out enemy 1 is skipped.
        uint16_t counted[3];          // each enemy's magic hits
        uint32_t ripple;
        bool downed;
    };
    const Case cases[] = {
        {"magic on one enemy", 2, false, 0, 0, 3, {0, 0, 1}, 0, false},
        {"magic on the enemies", 2, false, 1, 0, 2, {1, 0, 1}, 0, false},
        {"an item on one enemy", 3, false, 0, 0, 5, {0, 0, 0}, 0, false},
        {"an item on the enemies", 3, false, 1, 0, 5, {0, 0, 0}, 0, false},
        {"magic on the party", 2, true, 0, 0, 2, {0, 0, 0}, 0, false},
        {"an item on the party", 3, true, 0, 0, 2, {0, 0, 0}, 0, false},
        {"magic with flag 13", 2, false, 0, 1u << 13, 3, {0, 0, 1}, 1, false},
        {"an item with flag 13", 3, false, 0, 1u << 13, 5, {0, 0, 0}, 0, false},
        {"magic with flag 15", 2, false, 0, 1u << 15, 3, {0, 0, 1}, 0, true},
        {"an item with flag 15", 3, false, 0, 1u << 15, 5, {0, 0, 0}, 0, false},
        {"magic with flag 15 on the party", 2, true, 0, 1u << 15, 2, {0, 0, 0}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ResetActionState();
        gFakes = {};
        ManRole& m = Party(0, 0);
        Party(1, 1);
        // Each enemy's trigger word is set so its magic hits are counted.
        for (int i = 0; i < 3; ++i) SetObjWordAt(Enemy(i, 1000).objRecord, mon::kTrigger, 6);
        gMonRoles[1].SetOut(1);
        Turn(20, c.onParty ? 1 : 0, c.whole, 0, 5);
        m.BeginRoleAction(c.onParty ? 1 : 2);
        m.action.flags = c.flags;
        m.command = c.code;
        // The word starts clear so the first frame's set-up runs; afterwards only kActionRunning
        // is set.
        gActionFlags = 0;
        EXPECT_EQ(ApplyBattleCommand(0, c.onParty ? 1 : 2), 0);
        EXPECT_EQ(gCurRole.ALk, c.alkAfter);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(gMonRoles[i].triggerCounter[kTrigMagicHits], c.counted[i]) << i;
        EXPECT_EQ(gRippleMode, c.ripple);
        EXPECT_EQ(gAction.ripple != nullptr, c.ripple == 1);
        // Flag 15 on magic at enemies downs the two standing enemies, 0 and 2, and sets noSilver.
        EXPECT_EQ(gMonRoles[0].IsOut(), c.downed ? 1u : 0u);
        EXPECT_EQ(gMonRoles[2].IsOut(), c.downed ? 1u : 0u);
        EXPECT_EQ(gTurn.noSilver, c.downed ? 1u : 0u);
        EXPECT_EQ(gActionFlags, uint32_t(kActionRunning));
        // Freed in each case so the next case's ripple check starts from null.
        FreeActionRipple();
    }
}

}  // namespace
