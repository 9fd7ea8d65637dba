// The script's stat and gauge settings of a role at their bounds: a value
// above 0 is stored, 0 and below leave the stat as it was; -1 refills a
// member's gauge to its maximum.
#include "tests/battle/role/role_fixture.h"

namespace {

using StatusPinsTest = RoleTest;

// Each stat on each side at 1, 0 and -1: only 1 is stored; the other two
// stats are left as they were.
TEST_F(StatusPinsTest, BattleStatsStoreOnlyValuesAboveZero) {
    struct Case {
        int stat;  // 0 attack, 1 defence, 2 speed
        int16_t value;
        bool stored;
    };
    const Case cases[] = {
        {0, 1, true},  {0, 0, false}, {0, -1, false}, {1, 1, true},  {1, 0, false},
        {1, -1, false}, {2, 1, true},  {2, 0, false},  {2, -1, false}, {2, 32767, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stat " << c.stat << " value " << c.value);
        int16_t values[3] = {0, 0, 0};
        values[c.stat] = c.value;
        const uint16_t want = c.stored ? uint16_t(c.value) : 0;

        ResetBattleServices();
        ResetMemberStats();
        ManRole& m = Member(0, 0);
        m.stats->bonus[0] = 70;
        m.stats->bonus[1] = 80;
        m.stats->stat[3] = 90;
        m.SetRoleBattleStats(values[0], values[1], values[2]);
        EXPECT_EQ(m.stats->bonus[0], c.stat == 0 && c.stored ? want : 70);
        EXPECT_EQ(m.stats->bonus[1], c.stat == 1 && c.stored ? want : 80);
        EXPECT_EQ(m.stats->stat[3], c.stat == 2 && c.stored ? want : 90);

        MonRole& e = Enemy(0, 300, 80, 90);
        SetObjWordAt(e.objRecord, mon::kAttack, 70);
        e.SetRoleBattleStats(values[0], values[1], values[2]);
        EXPECT_EQ(ObjWordAt(*e.objRecord, mon::kAttack), c.stat == 0 && c.stored ? want : 70);
        EXPECT_EQ(ObjWordAt(*e.objRecord, mon::kDefence), c.stat == 1 && c.stored ? want : 80);
        EXPECT_EQ(ObjWordAt(*e.objRecord, mon::kAgility), c.stat == 2 && c.stored ? want : 90);
    }
}

// A member's three gauges at 1, 0, -1 and -2: above 0 sets the value and
// its maximum, -1 refills to the maximum, anything else keeps both.
TEST_F(StatusPinsTest, MemberGaugesAtTheirBounds) {
    struct Case {
        int16_t value;
        int16_t now, max;  // after, from 30 of 60
    };
    const Case cases[] = {{1, 1, 1}, {0, 30, 60}, {-1, 60, 60}, {-2, 30, 60}, {500, 500, 500}};
    for (const Case& c : cases) {
        for (int g = 0; g < 3; ++g) {
            SCOPED_TRACE(testing::Message() << "gauge " << g << " value " << c.value);
            ResetBattleServices();
            ResetMemberStats();
            ManRole& m = Member(0, 0, 60, 60, 60);
            for (int i = 0; i < 3; ++i) gMemberStats[0].gauge[i] = 30;
            int16_t values[3] = {0, 0, 0};
            values[g] = c.value;
            m.SetRoleGauges(values[0], values[1], values[2]);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(gMemberStats[0].gauge[i], i == g ? c.now : 30) << i;
                EXPECT_EQ(gMemberStats[0].gaugeMax[i], i == g ? c.max : 60) << i;
            }
        }
    }
}

}  // namespace

namespace {

using StatusWordsTest = RoleTest;

// The script's act tests: none without a script act; 65535 asks whether
// the wait act is done; n asks whether the wait act shows frame n - 1.
// Setting a script act while the action timer stands still empties the
// wait act and gives 0.
TEST_F(StatusWordsTest, TheScriptActAndItsFrame) {
    struct Case {
        uint16_t scriptAct;
        uint16_t frame;
        uint32_t done;
        uint16_t n;
        uint32_t at;
    };
    const Case cases[] = {
        {0, 4, 1, 5, 0},     {0, 4, 1, 65535, 0}, {3, 4, 0, 5, 1},     {3, 4, 0, 4, 0},     {3, 4, 0, 6, 0},
        {3, 0, 0, 1, 1},     {3, 0, 0, 0, 0},     {3, 4, 1, 65535, 1}, {3, 4, 0, 65535, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "act " << c.scriptAct << " frame " << c.frame << " n " << c.n);
        MonRole& e = Enemy(0);
        e.scriptAct = c.scriptAct;
        e.acts[kActWait].rec.picFrame = c.frame;
        e.acts[kActWait].rec.done = c.done;
        EXPECT_EQ(e.IsScriptActAtFrame(c.n), c.at);
    }
    MonRole& e = Enemy(0);
    e.acts[kActWait].rec.act = 1000;
    e.actionTimerRunning = 1;
    EXPECT_EQ(e.SetScriptAct(7), 7);
    EXPECT_EQ(e.scriptAct, 7);
    EXPECT_EQ(e.acts[kActWait].rec.act, 1000);
    e.actionTimerRunning = 0;
    EXPECT_EQ(e.SetScriptAct(8), 0);
    EXPECT_EQ(e.scriptAct, 8);
    EXPECT_TRUE(e.acts[kActWait].Empty());
}

// Small words of the role: state bit 19 only by 1, the enemy's level only
// on the enemy side, the repeat count stopping at 65535, the hold timer
// ended by a second word of 1, the preset word only with bit 15, and the
// target kind by the action's flags.
TEST_F(StatusWordsTest, SmallWordsAtTheirBounds) {
    MonRole& e = Enemy(0);
    e.state = 0;
    e.SetRoleStateBit19(1);
    EXPECT_EQ(e.state, uint32_t(kStateBit19));
    e.SetRoleStateBit19(2);
    EXPECT_EQ(e.state, 0u);
    e.state = kStateBit19 | 0x1;
    e.SetRoleStateBit19(0);
    EXPECT_EQ(e.state, 0x1u);

    e.SetMonLevel(33);
    EXPECT_EQ(e.objRecord->word88, 33);
    e.side = 1;
    e.SetMonLevel(44);
    EXPECT_EQ(e.objRecord->word88, 33);
    e.side = 0;

    e.repeatCount = 65534;
    e.redraw = 0;
    e.CountRepeat();
    EXPECT_EQ(e.repeatCount, 65535);
    EXPECT_EQ(e.redraw, 1u);
    e.CountRepeat();
    EXPECT_EQ(e.repeatCount, 65535);

    e.holdTimerDone = 0;
    e.SetRoleHoldTimer(5, 2);
    EXPECT_EQ(e.holdTimer[0], 5);
    EXPECT_EQ(e.holdTimer[1], 2);
    EXPECT_EQ(e.holdTimerDone, 0);
    e.SetRoleHoldTimer(5, 0);
    EXPECT_EQ(e.holdTimer[1], 0);
    EXPECT_EQ(e.holdTimerDone, 0);
    e.SetRoleHoldTimer(5, 1);
    EXPECT_EQ(e.holdTimer[0], 0);
    EXPECT_EQ(e.holdTimer[1], 0);
    EXPECT_EQ(e.holdTimerDone, 1);

    struct Preset {
        uint32_t word;
        uint16_t preset;
    };
    for (const Preset& p : {Preset{0x8000, 0}, Preset{0x8123, 0x123}, Preset{0x7FFF, 0}, Preset{0xFFFF, 0x7FFF}}) {
        e.action.word32 = p.word;
        EXPECT_EQ(e.GetActionPresetWord(), p.preset) << p.word;
    }

    struct Kind {
        uint32_t flags, statusDword;
        uint16_t kind;
    };
    for (const Kind& k : {Kind{0x100, 0, 1}, Kind{0x100, 0x20, 8}, Kind{0x300, 0x1F, 1}, Kind{0x200, 0x20, 2},
                          Kind{0x600, 0, 2}, Kind{0x400, 0x20, 4}, Kind{0x800, 0x20, 0}, Kind{0, 0, 0}}) {
        e.action.flags = k.flags;
        e.statusDword = k.statusDword;
        EXPECT_EQ(e.GetActionTargetKind(), k.kind) << k.flags << " " << k.statusDword;
    }
}

}  // namespace

namespace {

using StatusBitsTest = RoleTest;

// Clearing the targeted status bit takes the role back onto the field: its
// target flag goes and a fade-out's negative level starts again from 0; a
// level of 0 or above stays, and clearing other bits leaves both.
TEST_F(StatusBitsTest, ClearingTheTargetedBitEndsAFadeOut) {
    struct Case {
        uint16_t mask;
        int32_t level;
        int32_t levelAfter;
        uint32_t flagAfter;
        uint16_t statusAfter;
    };
    const Case cases[] = {
        {kStatusTargeted, -5, 0, 0, kStatusSlowed},
        {kStatusTargeted, -1, 0, 0, kStatusSlowed},
        {kStatusTargeted, 0, 0, 0, kStatusSlowed},
        {kStatusTargeted, 7, 7, 0, kStatusSlowed},
        {kStatusSlowed, -5, -5, 1, kStatusTargeted},
        {kStatusTargeted | kStatusSlowed, -3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask 0x" << std::hex << c.mask << std::dec << " level " << c.level);
        MonRole& e = Enemy(0);
        e.status = kStatusTargeted | kStatusSlowed;
        e.targetFlag = 1;
        e.fadeLevel = c.level;
        e.ClearRoleStatusBits(c.mask);
        EXPECT_EQ(e.fadeLevel, c.levelAfter);
        EXPECT_EQ(e.targetFlag, c.flagAfter);
        EXPECT_EQ(e.status, c.statusAfter);
    }
}

}  // namespace

namespace {

using ElementBoundsTest = RoleTest;

// Only the five elements 0..4 name a percentage: -1 and 5 read 0 and write
// nothing, on either side, whatever lies beside the five.
TEST_F(ElementBoundsTest, OnlyTheFiveElementsNameAPercentage) {
    ManRole& m = Member(0, 0);
    m.stats->level = 33;
    m.stats->firstElement = 44;
    MonRole& e = Enemy(0);
    SetObjByteAt(e.objRecord, mon::kElements - 1, 55);
    SetObjByteAt(e.objRecord, mon::kElements + 5, 66);
    for (int i = 0; i < 5; ++i) {
        m.SetElementPercent(i, int8_t(10 + i));
        e.SetElementPercent(i, int8_t(20 + i));
    }
    for (int i = -1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        const bool named = i >= 0 && i <= 4;
        EXPECT_EQ(m.ElementPercent(i), named ? 10 + i : 0);
        EXPECT_EQ(e.ElementPercent(i), named ? 20 + i : 0);
    }
    m.SetElementPercent(-1, 9);
    m.SetElementPercent(5, 9);
    e.SetElementPercent(-1, 9);
    e.SetElementPercent(5, 9);
    EXPECT_EQ(m.stats->level, 33);
    EXPECT_EQ(m.stats->firstElement, 44);
    EXPECT_EQ(ObjByteAt(*e.objRecord, mon::kElements - 1), 55);
    EXPECT_EQ(ObjByteAt(*e.objRecord, mon::kElements + 5), 66);
}

// The reset before a battle: the action timer's done mark goes too.
TEST_F(ElementBoundsTest, TheResetClearsTheActionTimersDoneMark) {
    MonRole& e = Enemy(0);
    e.actionTimerDone = 1;
    e.ResetRoleForBattle();
    EXPECT_EQ(e.actionTimerDone, 0);
}

}  // namespace
