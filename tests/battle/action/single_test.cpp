// The single-target action at its end, exactly: the act it plays by the
// turn's group word, the drain only across the sides, weapon skill 55
// turning an enemy's hit on a member into spirit, and the menus of a member
// the hit left held.
#include <string>

#include "tests/battle/action/action_fixture.h"
#include "world/org/count_list.h"
#include "world/org/obj_record.h"

namespace {

struct SingleHit {
    int32_t amount = 200;
    int targetCalls = 0, sideCalls = 0;
    int whole = -1;
};
SingleHit gSingle;

int SingleTargetHit(Role*, Role*, int, int slot) {
    ++gSingle.targetCalls;
    gActionLife = gSingle.amount;
    return 1;
}
int SingleSideHit(Role*, Role*, int, int, int wholeSide) {
    ++gSingle.sideCalls;
    gSingle.whole = wholeSide;
    gActionLife = gSingle.amount;
    return 1;
}

class SinglePins : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        gSingle = SingleHit{};
        gPerformers.targetHit = SingleTargetHit;
        gPerformers.sideHit = SingleSideHit;
        gActionFlags = kActionRunning;
    }
    static int16_t Spirit(Role& r) {
        int16_t max = 0, cur = 0;
        r.GetRoleSpirit(&max, &cur);
        return cur;
    }
};

// The turn's group word plays the side act on the one target (as a single
// act); without it the hit act on the target.
TEST_F(SinglePins, TheGroupWordPlaysTheSideAct) {
    for (int group : {0, 1}) {
        SCOPED_TRACE(group);
        ResetBattleServices();
        ResetActionState();
        gSingle = SingleHit{};
        gActionFlags = kActionRunning;
        ManRole& m = Member(0, 0);
        MonRole& e = Enemy(0, 1000);
        Turn(20, 0, 0, group);
        m.BeginRoleAction(0);
        EXPECT_EQ(RunCurrentAction(), 1);
        EXPECT_EQ(gSingle.targetCalls, group ? 0 : 1);
        EXPECT_EQ(gSingle.sideCalls, group ? 1 : 0);
        EXPECT_EQ(gSingle.whole, group ? 0 : -1);
        EXPECT_EQ(e.MonLife(), 800u);
        EXPECT_EQ(gAction.lastMonHit, 0);
        EXPECT_EQ(gHitApplied, 1u);
    }
}

// A life drain moves life only from the other side: a member's hit on an
// enemy heals the member by the amount (shown as a heal); a member's hit on
// an ally (its command set on the party) drains nothing.
TEST_F(SinglePins, TheDrainCrossesTheSidesOnly) {
    for (bool onParty : {false, true}) {
        SCOPED_TRACE(onParty);
        ResetBattleServices();
        ResetActionState();
        gSingle = SingleHit{};
        gActionFlags = kActionRunning;
        ManRole& m = Member(0, 0, 500);
        m.baseStats->gauge[0] = 100;
        ManRole& ally = Member(1, 1, 500);
        MonRole& e = Enemy(0, 1000);
        m.action.flags |= 0x100;  // a life drain
        Turn(20, onParty ? 1 : 0);
        m.BeginRoleAction(onParty ? 1 : 0);
        EXPECT_EQ(RunCurrentAction(), 1);
        if (onParty) {
            EXPECT_EQ(Life(ally), 300);
            EXPECT_EQ(Life(m), 100);
            EXPECT_EQ(m.shownCursor, 0);
        } else {
            EXPECT_EQ(e.MonLife(), 800u);
            EXPECT_EQ(Life(m), 300);
            EXPECT_EQ(m.shownCursor, 1);
            EXPECT_EQ(m.shown[0].sprite, 9085);
            EXPECT_EQ(m.shown[0].Amount(), 200);
        }
    }
}

// Weapon skill 55 (status dword bit 0x10, growth 80 halved to 40): an
// enemy's hit of `gathered` on the member gives it 40 % of the gathered
// total held in 0..65535, plus 1, as spirit (shown as spirit, 9086); a
// member without the bit, or a member's hit, gives none.
TEST_F(SinglePins, WeaponSkill55TurnsAnEnemysHitIntoSpirit) {
    struct Case {
        const char* what;
        int32_t gathered;
        bool bit;
        bool enemyActor;
        int16_t spiritAfter;  // from 10 of 100
        int shown;            // the spirit number, 0 none
    };
    const Case cases[] = {
        {"a hit of 200", 200, true, true, 91, 81},
        {"a hit of 100", 100, true, true, 51, 41},
        {"no hit", 0, true, true, 11, 1},
        {"a heal", -50, true, true, 11, 1},
        {"a hit past the total's top", 70000, true, true, 100, 9999},
        {"without the bit", 200, false, true, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ResetActionState();
        FreeFameLists();
        gSingle = SingleHit{};
        gSingle.amount = c.gathered;
        gActionFlags = kActionRunning;
        ManRole& m = Member(0, 0, 30000, 100);
        m.baseStats->gauge[1] = 10;
        m.treasureId[0] = 700;
        m.treasure[0].w[kObjAltWord] = 55;
        m.treasure[0].w[kObjGrowthMax] = 100;
        SetCountPercent(&gFameList3, 700, 100, 80);
        m.statusDword = c.bit ? 0x10 : 0;
        m.skillValue = 0;
        MonRole& e = Enemy(0, 1000);
        Turn(0);
        e.BeginRoleAction(0);
        EXPECT_EQ(RunCurrentAction(), 1);
        EXPECT_EQ(Spirit(m), c.spiritAfter);
        if (c.shown != 0) {
            EXPECT_EQ(m.shownCursor, 1);
            EXPECT_EQ(m.shown[0].sprite, 9086);
            EXPECT_EQ(m.shown[0].Amount(), c.shown);
        } else {
            EXPECT_EQ(m.shownCursor, 0);
        }
    }
}

// The member whose menus are open and whom the hit left held by an
// ailment has its menus shut; another member's, or a member not held,
// keeps them.
TEST_F(SinglePins, AHeldMemberChoosingHasItsMenusShut) {
    struct Case {
        const char* what;
        int sel;
        bool held;
        int menuAfter;
    };
    for (const Case& c : {Case{"held and choosing", 21, true, 0}, Case{"held, another choosing", 20, true, 4},
                          Case{"choosing, not held", 21, false, 4}}) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ResetActionState();
        gSingle = SingleHit{};
        gSingle.amount = 10;
        gActionFlags = kActionRunning;
        Member(0, 0);
        ManRole& t = Member(1, 1);
        if (c.held) t.status |= kStatusHeld;
        MonRole& e = Enemy(0, 1000);
        Turn(0);
        e.BeginRoleAction(1);
        SEL = c.sel;
        fMenu = 4;
        EXPECT_EQ(RunCurrentAction(), 1);
        EXPECT_EQ(fMenu, c.menuAfter);
        EXPECT_EQ(gAction.lastManHit, 1);
    }
    SEL = 0;
    fMenu = 0;
}

}  // namespace
