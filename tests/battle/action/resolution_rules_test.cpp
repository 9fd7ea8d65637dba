// Hits as the player sees them land: the life a hit leaves, the number it
// shows and what the struck role does next, through the command application,
// the party's hit and the enemy's resolver.
#include "battle/hud/accumulator.h"
#include "battle/role/role_resolve.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/action/action_fixture.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/scripted_random.h"
#include "tools/mon_writer.h"

namespace {

constexpr uint16_t kTreasure = 900;
constexpr uint16_t kSpecialObject = 500, kSpecialAction = 60;

class ResolutionRulesTest : public NoGuardsTest<ActionTest> {
protected:
    // Member `m` wears a treasure of skill kind `kind` grown to `percent`.
    static void WearSkill(ManRole& m, uint16_t kind, uint16_t percent) {
        m.treasureId[0] = kTreasure;
        m.treasure[0].w[17] = kind;
        SetCountPercent(&gFameList3, kTreasure, 100, percent);
    }
    // The number shown last above `r`.
    static int32_t ShownNumber(const Role& r) {
        return r.shownCursor > 0 ? r.shown[r.shownCursor - 1].Amount() : -1;
    }
};

// The kind-40 skill: its first use charges, the damage the member then takes
// is banked, and its release strikes an enemy with what was banked.
TEST_F(ResolutionRulesTest, TheReleaseStrikesWithTheDamageTheChargeBanked) {
    ManRole& m = Party(0, 0, 500);
    WearSkill(m, 40, 100);
    MonRole& e = Enemy(0, 300);
    m.SetCommand(40);
    m.StartWeaponSkill(40);  // the charge
    ASSERT_EQ(m.statusDword & 0x100, 0x100u);

    // An enemy hits the charged member for 120.
    Turn(0);
    e.SetCommand(1);
    gFakes[kFakeMonAttack] = FakeKind{1, 120};
    EXPECT_GT(FramesUntilDone([] { return EnemyFrame(0, 0); }), 0);
    ASSERT_EQ(Life(m), 380);

    // The release on that enemy.
    m.EndRoleTurn();
    m.SetCommand(40);
    m.StartWeaponSkill(40);
    ASSERT_EQ(m.GetCommand(), 40);
    Turn(20);
    m.BeginRoleAction(0);
    EXPECT_GT(FramesUntilDone([] { return PartyFrame(0, 0); }), 0);
    EXPECT_EQ(e.MonLife(), 180u);
}

// An enemy's special (its attack object, which the control and the battle
// script prepare as its attack kind) marks the turn it is chosen for: it
// strikes a member whose defence it cannot pass for 1, no more. Once that
// turn has closed, its plain attack chips through the same defence, as
// every plain attack does.
TEST_F(ResolutionRulesTest, ASpecialMarksOnlyTheTurnItIsChosenFor) {
    ActionSpec strike;
    strike.second = 50;
    Table({{kSpecialObject, ObjectRecordBytes("Maul", 0, {{kObjActionId, kSpecialAction}})}},
          {{kSpecialAction, ActionRecordBytes(strike)}});
    ManRole& m = Party(0, 0, 500);
    m.stats->bonus[1] = 400;
    MonRole& e = Enemy(0, 300);
    SetMonSlotId(e.objRecord, mon::kAttackSlot, kSpecialObject);
    uint16_t hitAct = 0;
    ASSERT_EQ(e.PrepareMonAttack(1, &hitAct), 1u);
    ScriptRandom({0, 0, 0, 0});
    EXPECT_EQ(e.ResolveMonRoleAction(&m), 1);

    e.EndRoleTurn();
    e.SetCommand(1);
    e.skillAmount = 50;
    ScriptRandom({0, 0, 0, 0});
    EXPECT_EQ(e.ResolveMonRoleAction(&m), 2);
}

// An enemy's attack on a member: the power with one roll, less the defence;
// a plain attack then chips a further roll through, whether it passed the
// defence or not, and a special (its attack object) does not.
TEST_F(ResolutionRulesTest, OnlyAPlainAttackChipsAFurtherRollThroughTheDefence) {
    struct Case {
        const char* what;
        uint16_t defence;
        uint16_t mark;
        int32_t shown;  // every roll 2 (Random(3))
    };
    const Case cases[] = {
        {"plain, passes", 20, 0, 100 + 3 - 20 + 3},
        {"plain, does not pass", 400, 0, 1 + 3},
        {"special, passes", 20, 1, 100 + 3 - 20},
        {"special, does not pass", 400, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ManRole& m = Party(0, 0, 500);
        m.stats->bonus[1] = c.defence;
        MonRole& e = Enemy(0, 300);
        e.SetCommand(1);
        e.skillAmount = 100;
        e.specialMark = c.mark;
        ScriptRandom({2, 2, 2, 2});
        EXPECT_EQ(e.ResolveMonRoleAction(&m), c.shown);
    }
}

// A member's hit on an enemy tests the enemy's trigger with the hit's
// element, ailment or not: a water spell sets off an enemy that reacts to
// water (trigger 12), which grows stronger (reaction 1001) and plays its
// reaction act.
TEST_F(ResolutionRulesTest, AnElementHitSetsOffTheEnemysElementTrigger) {
    struct Case {
        const char* what;
        uint16_t element;
        bool fires;
    };
    const Case cases[] = {{"water", 3, true}, {"fire", 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ManRole& m = Party(0, 0, 500);
        MonRole& e = Enemy(0, 3000);
        SetObjWordAt(e.objRecord, mon::kAttack, 100);
        SetObjWordAt(e.objRecord, mon::kTrigger, 12);
        SetObjWordAt(e.objRecord, mon::kReaction, 1001);
        m.SetCommand(2);
        m.action.value = 60;
        m.action.element = c.element;
        m.ApplyHit(&e, 0);
        EXPECT_GT(ShownNumber(e), 0);
        EXPECT_EQ(ObjWordAt(*e.objRecord, mon::kAttack), c.fires ? 170 : 100);
        EXPECT_EQ(e.acts[kActTrigger].rec.act, c.fires ? 7320 : 0);
    }
}

// A spell on an enemy its trigger made element-neutral: the element neither
// raises, lowers nor heals it, so a metal spell on an enemy that water would
// heal by 40% takes life (half the spell, as on any element-neutral enemy).
TEST_F(ResolutionRulesTest, AnElementNeutralEnemyIsNotHealedByAnElement) {
    struct Case {
        const char* what;
        bool neutral;
        uint16_t sprite;
        int32_t shown;  // every roll 0: the spell's 60 and a bonus of 1
    };
    const Case cases[] = {
        {"element-neutral", true, 9097, 61 / 2},
        {"plain", false, 9085, 61 * 40 / 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ManRole& m = Party(0, 0, 500);
        MonRole& e = Enemy(0, 3000);
        SetObjByteAt(e.objRecord, mon::kElements + 2, 40);  // water heals metal by 40%
        if (c.neutral) e.SetRoleStateBits(kStateElementNeutral);
        m.SetCommand(2);
        m.action.value = 60;
        m.action.element = 1;
        ScriptRandom({0, 0, 0, 0});
        m.ApplyHit(&e, 0);
        ASSERT_GT(e.shownCursor, 0);
        EXPECT_EQ(e.shown[e.shownCursor - 1].sprite, c.sprite);
        EXPECT_EQ(ShownNumber(e), c.shown);
    }
}

// A member's plain attack on an ally (a confused member's) meets the ally's
// own defence: the shield and the defence-up that guard it against enemies
// do not.
TEST_F(ResolutionRulesTest, AMembersBlowOnAnAllyMeetsTheAllysOwnDefence) {
    struct Case {
        const char* what;
        uint32_t effects;
    };
    const Case cases[] = {{"bare", 0}, {"shielded", kEffectShield}, {"defence up", kEffectDefenceUp}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ManRole& m = Party(0, 0, 500);
        ManRole& ally = Party(1, 1, 500);
        ally.stats->bonus[1] = 40;
        ally.effectBits |= c.effects;
        ally.defenceAmount = 50;
        m.SetCommand(1);
        m.skillAmount = 100;
        ScriptRandom({2, 2, 2, 2});
        m.ApplyHit(&ally, 0);
        EXPECT_EQ(ShownNumber(ally), 100 + 3 - 40);
    }
}

// An enemy that stole from the party gets away with it: on its next turn it
// leaves the fight, though its level alone would never let it flee. The theft
// marks it (its leave mark) and leaves its escape chance as its record has it.
TEST_F(ResolutionRulesTest, AThiefLeavesTheFightOnItsNextTurn) {
    struct Case {
        const char* what;
        uint32_t flag;
        uint16_t command;  // its next turn's command
    };
    const Case cases[] = {
        {"silver", resolve::kFlagSilverTheft, 17},
        {"an item", resolve::kFlagItemTheft, 17},
        {"a plain blow", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ClearBattleMessages();
        gOpeningSlot = 0x80;
        gTalkVar[0] = 200;
        ManRole& m = Party(0, 0, 500);
        m.stats->level = 10;
        MonRole& e = Enemy(0, 300);
        SetObjWordAt(e.objRecord, mon::kLevel, 10);
        SetObjByteAt(e.objRecord, mon::kEscapeChance, 1);
        e.SetCommand(1);
        e.skillAmount = 30;
        e.action.flags = c.flag;
        e.action.value = 50;
        e.action.word36 = 10;  // the steal chance: a sure theft
        ScriptRandom({0, 0, 0, 0});
        e.ResolveMonRoleAction(&m);
        e.EndRoleTurn();
        EXPECT_EQ(ObjByteAt(*e.objRecord, mon::kLeaveMark), c.flag != 0 ? 8 : 0);
        EXPECT_EQ(ObjByteAt(*e.objRecord, mon::kEscapeChance), 1);

        // Its next turn: every roll 0.
        gMonTarget = -1;
        gCurRole = EmptyOrderEntry();
        gCurRole.id = 0;
        gCurRole.kind = 2;
        GetCom = 1;
        Stop = mStop = 1;
        ScriptRandom({0, 0, 0, 0, 0, 0});
        RunEnemyStep(0);
        EXPECT_EQ(e.GetCommand(), c.command);
    }
}

}  // namespace
