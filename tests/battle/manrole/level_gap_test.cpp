// The chances by level gap at their bounds: a guard's giving up, the guard
// fusion's allowed gaps, the retreat and the capture, each with the draw at
// its bound and the last draw the roll can give.
#include "tests/battle/role/enemy_fixture.h"
#include "tests/battle/role/scripted_random.h"

namespace {

constexpr uint16_t kGuardOf40 = 610;
constexpr uint16_t kCarried = 611;

class LevelGapTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        Table({{kGuardOf40, MonsterRecordBytes("Guard", [] {
                    MonsterSpec m;
                    m.level = 40;
                    return m;
                }())}});
    }
    // Party slot 0 at `level` with life 300 of which `life` is left.
    ManRole& Role10(uint8_t level, int16_t life = 300) {
        ManRole& m = Member(0, 0, 300);
        m.stats->level = level;
        gMemberStats[0].gauge[0] = life;
        return m;
    }
};

// A guard weighs giving up by d = the enemies' level - its own: d >= 20
// Random(100) < 85; d >= 15 with no objects carried (its three carried and
// two attack objects; the special actions after them do not count) < 50;
// life below a third and d >= 10 < 40; then d 9..15 < 10 and 16..19 < 20;
// else never.
TEST_F(LevelGapTest, AGuardGivesUpByTheLevelGap) {
    struct Case {
        const char* what;
        uint16_t level;  // the enemies' (the role's is 10)
        int carried;     // the object slot that holds an id, -1 none
        int16_t life;  // of 300
        int draw;
        uint32_t gives;
    };
    const Case cases[] = {
        {"20 above: < 85", 30, 4, 300, 84, 1},
        {"20 above: 85 fails", 30, 4, 300, 85, 0},
        {"20 above: 99 fails", 30, 4, 300, 99, 0},
        {"20 above and weak: still < 85", 30, 4, 99, 84, 1},
        {"19 above, empty-handed: < 50", 29, -1, 300, 49, 1},
        {"19 above, empty-handed: 50 fails", 29, -1, 300, 50, 0},
        {"15 above, empty-handed: < 50", 25, -1, 300, 49, 1},
        {"14 above, empty-handed: < 10", 24, -1, 300, 9, 1},
        {"14 above, empty-handed: 10 fails", 24, -1, 300, 10, 0},
        {"19 above, carrying: < 20", 29, 4, 300, 19, 1},
        {"19 above, carrying: 20 fails", 29, 4, 300, 20, 0},
        {"16 above, carrying: < 20", 26, 4, 300, 19, 1},
        {"15 above, carrying: < 10", 25, 4, 300, 9, 1},
        {"15 above, carrying: 10 fails", 25, 4, 300, 10, 0},
        {"10 above and weak: < 40", 20, 4, 99, 39, 1},
        {"10 above and weak: 40 fails", 20, 4, 99, 40, 0},
        {"10 above at a third: < 10 only", 20, 4, 100, 39, 0},
        {"10 above at a third: 9 passes", 20, 4, 100, 9, 1},
        {"9 above and weak: < 10 only", 19, 4, 99, 39, 0},
        {"9 above: < 10", 19, 4, 300, 9, 1},
        {"9 above: 10 fails", 19, 4, 300, 10, 0},
        {"8 above: never", 18, 4, 300, 0, 0},
        {"1 above: never", 11, 4, 300, 0, 0},
        {"level: never", 10, 4, 300, 0, 0},
        {"below: never", 5, 4, 99, 0, 0},
        {"19 above, carrying object 1: < 20", 29, 0, 300, 19, 1},
        {"19 above, carrying object 1: 20 fails", 29, 0, 300, 20, 0},
        {"19 above, a special action only: < 50", 29, 5, 300, 49, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ManRole& m = Role10(10, c.life);
        m.guardRecord = ObjRecord{};
        if (c.carried >= 0) SetMonSlotId(&m.guardRecord, c.carried, kCarried);
        m.objRecord = &m.guardRecord;
        std::snprintf(m.actionName, sizeof m.actionName, "%s", "Strike");
        ScriptRandom({c.draw});
        EXPECT_EQ(m.RollLevelGapChance(c.level), c.gives);
        EXPECT_EQ(m.actionName[0], 0);
    }
}

// The guard fusion by the skill value s, the guard's level G (40) and the
// member's L: below 21 G - L 1..5 or L - G exactly 5; 21..40 a gap of 1..10
// either way; 41..60 of 20; 61..80 of 35; 81..100 of 50; above 100 never.
TEST_F(LevelGapTest, TheGuardFusionsGapsBySkill) {
    struct Case {
        uint16_t skill;
        uint8_t member;
        uint32_t allowed;
    };
    const Case cases[] = {
        {20, 35, 1}, {20, 39, 1}, {20, 34, 0}, {20, 40, 0}, {20, 45, 1}, {20, 44, 0}, {20, 46, 0},
        {21, 30, 1}, {21, 29, 0}, {21, 50, 1}, {21, 51, 0}, {21, 40, 0}, {40, 30, 1}, {40, 29, 0},
        {41, 20, 1}, {41, 19, 0}, {41, 60, 1}, {41, 61, 0}, {60, 20, 1}, {60, 19, 0}, {61, 5, 1},
        {61, 4, 0},  {61, 75, 1}, {61, 76, 0}, {80, 75, 1}, {80, 76, 0}, {81, 90, 1}, {81, 91, 0},
        {100, 90, 1}, {100, 39, 1}, {101, 39, 0}, {0, 45, 1}, {0, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "skill " << c.skill << ", member level " << int(c.member));
        ManRole& m = Role10(c.member);
        EXPECT_EQ(m.CheckGuardLevel(kGuardOf40, c.skill), c.allowed);
    }
}

// The retreat and the capture with the last draw of their rolls: a draw of
// 99 never passes a roll of Random(100) < n.
TEST_F(LevelGapTest, TheLastDrawNeverPasses) {
    struct Case {
        const char* what;
        uint8_t own;
        uint16_t level;
        uint32_t life;  // of 1000, the capture's target
        int draw;
        uint32_t retreat, capture;
    };
    const Case cases[] = {
        {"level: 20", 20, 20, 1000, 20, 1, 1},
        {"level: 99", 20, 20, 1000, 99, 0, 0},
        {"5 below: 80", 25, 20, 1000, 80, 0, 1},
        {"5 below: 99", 25, 20, 1000, 99, 0, 0},
        {"9 below: 99", 29, 20, 1000, 99, 0, 0},
        {"12 below: 90 and sure", 32, 20, 1000, 90, 1, 1},
        {"1 above: 15", 20, 21, 1000, 15, 1, 1},
        {"1 above: 99", 20, 21, 1000, 99, 0, 0},
        {"4 below: 60", 24, 20, 1000, 60, 1, 1},
        {"4 below: 99", 24, 20, 1000, 99, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ManRole& m = Role10(c.own);
        MonRole& e = Enemy(1, 1000, 0);
        e.objRecord->typeBits = kObjCapturable;
        SetObjWordAt(e.objRecord, mon::kClass, 3);
        SetObjWordAt(e.objRecord, mon::kLevel, c.level);
        SetMonLifeOf(e.objRecord, c.life);
        ScriptRandom({c.draw});
        EXPECT_EQ(m.RollLevelChance(c.level), c.retreat);
        ScriptRandom({c.draw});
        EXPECT_EQ(m.RollCaptureChance(&e), c.capture);
    }
}

}  // namespace
