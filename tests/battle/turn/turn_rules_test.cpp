// The rules of the turns at their edges: the side a whole-side action
// counts, the revert of a fallen member, the lure, the target of an enemy's
// action, the retreat's counts and refusals, the hunt and the strike on all
// enemies. Each case states the rule as the battle keeps it.
#include <map>
#include <vector>

#include "battle/action/action_perform.h"
#include "battle/action/action_state.h"
#include "battle/action/performers.h"
#include "battle/battle_frame.h"
#include "battle/battle_start.h"
#include "battle/role/effect_node.h"
#include "battle/turn/bookkeeping.h"
#include "battle/turn/targeting.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/turn/spirit_slot.h"
#include "tests/support/sound_recorder.h"
#include "tests/battle/role/enemy_fixture.h"
#include "tests/battle/role/scripted_random.h"
#include "tests/battle/role_reads.h"
#include "tests/battle/turn/turn_frame.h"
#include "tests/battle/turn/turn_step_fixture.h"
#include "world/org/count_list.h"

namespace {

constexpr uint16_t kOgre = 310, kWarCry = 401;
constexpr uint16_t kPlain = 20, kWarCryAction = 21;

class TurnRulesTest : public TurnTest<EnemyTest> {
protected:
    static void Arrange() { ArrangeCombatants(); }
    static void Spirit(int slot) { SpiritInSlot(slot); }
};

// ---- The side of a whole-side action ----

// A whole-side action takes the side its command set word names: set, the
// whole party (every standing member proper: not the spirit); clear, every
// standing enemy. The group word (how the hit is played) does not choose the
// side. The action begins on the last standing member, or on the first
// standing enemy.
TEST_F(TurnRulesTest, AWholeSideActionCountsTheSideItsCommandSetNames) {
    const struct {
        const char* what;
        int32_t commandSet, sideFlag;
        int32_t count;
        int begin;
    } cases[] = {
        {"the whole party", 1, 0, 3, 2},
        {"the whole party in one act", 1, 1, 3, 2},
        {"every enemy", 0, 0, 1, 0},
        {"every enemy in one act", 0, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        ManRole& m = Member(0, 0);
        Member(1, 1);
        Member(2, 2);
        Member(3, 3);
        Spirit(3);
        Enemy(0);
        Arrange();
        gChosenCommand[0] = 2;
        gManCommands[0] = StoredCommand{c.commandSet, 1, c.sideFlag, 0, 0};
        m.SetCommandChosen(1);
        RunPartyMemberStep(0);
        // The magic takes the turn at once (the queue is empty) with its count.
        ASSERT_EQ(gCurRole.id, kFirstManId);
        EXPECT_EQ(gCurRole.ALk, c.count);
        EXPECT_EQ(m.HasActed(), 1u);
        EXPECT_EQ(m.GetActionTarget(), c.begin);
        EXPECT_EQ(m.GetSubCommand(), 2);  // the chosen magic is its command
    }
}

// Targets the player marked at the target confirm are not counted again.
TEST_F(TurnRulesTest, TargetsThePlayerMarkedAreNotCountedAgain) {
    ManRole& m = Member(0, 0);
    for (int i = 0; i < 3; ++i) Enemy(i);
    Arrange();
    gChosenCommand[0] = 2;
    gManCommands[0] = StoredCommand{0, 1, 0, 0, 2};
    gOrder.targetsMarked = 1;
    m.SetCommandChosen(1);
    RunPartyMemberStep(0);
    ASSERT_EQ(gCurRole.id, kFirstManId);
    EXPECT_EQ(gCurRole.ALk, 2);
    EXPECT_EQ(m.GetActionTarget(), 0);
}

std::map<int, int> gTouched;

// A heal for the whole party reaches every member: its turn covers the
// three of them, and the sequence heals each once.
TEST_F(TurnRulesTest, AHealForTheWholePartyReachesEveryMember) {
    ManRole& m = Member(0, 0);
    Member(1, 1);
    Member(2, 2);
    Enemy(0);
    Arrange();
    for (int s = 0; s < 3; ++s) gMemberStats[s].gauge[0] = 100;
    gChosenCommand[0] = 2;
    gManCommands[0] = StoredCommand{1, 1, 0, 0, 0};
    m.SetCommandChosen(1);
    RunPartyMemberStep(0);
    ASSERT_EQ(gCurRole.id, kFirstManId);
    EXPECT_EQ(gCurRole.ALk, 3);
    gTouched.clear();
    gPerformers.targetHit = [](Role*, Role*, int, int slot) {
        ++gTouched[slot];
        gHitLife[slot] = -50;
        return 1;
    };
    gStaggerDelay = 0;
    gActionFlags = kActionRunning;
    int frames = 1;
    while (RunCurrentAction() == 0 && frames < 50) ++frames;
    EXPECT_LT(frames, 50);
    EXPECT_EQ(gTouched, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}}));
    for (int s = 0; s < 3; ++s) EXPECT_EQ(gMemberStats[s].gauge[0], 150) << s;
}

// The role drawn over its target is the party member a heal aims at, not
// the enemy of the same number.
TEST_F(TurnRulesTest, TheActorIsDrawnRightAfterThePartyRoleItHeals) {
    ManRole& m = Member(0, 0);
    Member(1, 1);
    Enemy(0);
    Enemy(1);
    gMonRoles[0].SetRolePos(100, 100);
    gMonRoles[1].SetRolePos(120, 200);
    m.SetRolePos(500, 150);
    gManRoles[1].SetRolePos(520, 300);
    m.target = 1;
    gCurRole = EmptyOrderEntry();
    gCurRole.id = kFirstManId;
    gCurRole.manCommandSet = 1;
    CollectActorPositions();
    SortDrawOrder();
    BringActorsToFront();
    EXPECT_EQ(std::vector<int>(gArrangeOrder, gArrangeOrder + 4), (std::vector<int>{0, 1, 21, 20}));
}

// A member's action on the party keeps its target when its turn opens,
// whatever the enemy of the same number does; one on the enemies moves on
// from a target that is out.
TEST_F(TurnRulesTest, AnActionOnThePartyKeepsItsTargetWhenItsTurnOpens) {
    for (const int32_t onParty : {1, 0}) {
        SCOPED_TRACE(onParty);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        ManRole& m = Member(0, 0);
        Member(1, 1);
        Enemy(0);
        Enemy(1).SetOut(1);
        Arrange();
        m.BeginRoleAction(1);
        gCurRole = EmptyOrderEntry();
        gCurRole.id = kFirstManId;
        gCurRole.manCommandSet = onParty;
        GetCom = 1;
        RunPartyMemberStep(0);
        EXPECT_EQ(gTurnOpened, 1);
        EXPECT_EQ(m.GetActionTarget(), onParty ? 1 : 0);
    }
}

// ---- The revert (special 58) ----

// A member that wears the revert special and falls gets up again: its fall
// is counted back as soon as its revert act starts, so the fall of the last
// member standing does not lose the battle; at the act's end it stands with
// 40 per cent of its life (skill value 0). Without the special it stays down.
TEST_F(TurnRulesTest, AFallenMemberWithTheRevertGetsUpAgain) {
    for (const bool wears : {true, false}) {
        SCOPED_TRACE(wears ? "with the revert" : "without it");
        ResetBattleServices();
        gOpeningSlot = 0x80;
        ManRole& m = Member(0, 0, 1000);
        Enemy(0);
        Arrange();
        if (wears) m.statusDword |= 0x80;
        ASSERT_EQ(m.DamageRole(5000, 0, 0), 1u);
        EXPECT_EQ(BookDefeat(0, 1), 1);
        EXPECT_EQ(gDownedMen, wears ? 0 : 1);
        EXPECT_EQ(fMenu, wears ? 0 : 103);
        for (int frame = 0; frame < 20; ++frame) RunPartyMemberStep(0);
        EXPECT_EQ(m.IsOut(), wears ? 0u : 1u);
        // Booked, the fall leaves the role out with its defeated flag down.
        EXPECT_EQ(m.defeated, 0u);
        EXPECT_EQ(gMemberStats[0].gauge[0], wears ? 400 : 0);
        EXPECT_EQ(gDownedMen, wears ? 0 : 1);
    }
}

// Two members that get up at once each finish their own revert.
TEST_F(TurnRulesTest, TwoRevertsAtOnceBothEnd) {
    ManRole& a = Member(0, 0, 1000);
    ManRole& b = Member(1, 1, 1000);
    Enemy(0);
    Arrange();
    for (ManRole* r : {&a, &b}) {
        r->statusDword |= 0x80;
        r->DamageRole(5000, 0, 0);
    }
    EXPECT_EQ(BookDefeat(0, 1), 1);
    EXPECT_EQ(BookDefeat(1, 1), 1);
    EXPECT_EQ(gDownedMen, 0);
    for (int frame = 0; frame < 20; ++frame) {
        RunPartyMemberStep(0);
        RunPartyMemberStep(1);
    }
    EXPECT_EQ(a.IsOut(), 0u);
    EXPECT_EQ(b.IsOut(), 0u);
}

// ---- The lure ----

// An enemy that a member lures (its lure mark names the enemy while the lure
// effect holds) aims at that member, whatever its own rule would choose; the
// mark goes when the lured enemy's defeat is booked.
TEST_F(TurnRulesTest, ALuredEnemyAimsAtTheMemberThatLuresIt) {
    const struct {
        const char* what;
        uint16_t mark;
        bool effect;
        int target;
    } cases[] = {
        {"lured", 0, true, 1},
        {"the mark names another enemy", 1, true, 0},
        {"the lure effect has ended", 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        Member(0, 0, 500);
        ManRole& lurer = Member(1, 1, 500);
        gMemberStats[0].gauge[0] = 100;  // the lowest life: the enemy's own rule takes it
        MonRole& e = Enemy(0);
        Enemy(1);
        e.triggerPhase = 1;
        Arrange();
        lurer.SetLureMark(c.mark);
        if (c.effect) lurer.effectBits |= kEffectTransfer;
        HandTurnToEnemy(0);
        RunEnemyStep(0);
        EXPECT_EQ(e.GetActionTarget(), c.target);
    }
    // The first member lures as well: the one with the lowest life is not
    // the one taken.
    {
        ResetBattleServices();
        gOpeningSlot = 0x80;
        ManRole& first = Member(0, 0, 500);
        Member(1, 1, 500);
        gMemberStats[1].gauge[0] = 100;
        MonRole& e = Enemy(0);
        Enemy(1);
        e.triggerPhase = 1;
        Arrange();
        first.SetLureMark(0);
        first.effectBits |= kEffectTransfer;
        HandTurnToEnemy(0);
        RunEnemyStep(0);
        EXPECT_EQ(e.GetActionTarget(), 0);
    }
    ResetBattleServices();
    gOpeningSlot = 0x80;
    Member(0, 0, 500);
    Member(1, 1, 500);
    Enemy(0);
    Enemy(1);
    Arrange();
    // The mark goes with the enemy it names.
    ManRole& lurer = gManRoles[1];
    lurer.SetLureMark(0);
    MonRole& e = gMonRoles[0];
    e.EndRoleTurn();
    gCurRole = EmptyOrderEntry();
    ASSERT_EQ(e.DamageRole(100000, 0, 0), 1u);
    for (int frame = 0; frame < 1000 && lurer.GetLureMark() == 0; ++frame) RunEnemyStep(0);
    EXPECT_EQ(lurer.GetLureMark(), kNoLureMark);
}

// ---- An enemy's target ----

// An enemy's one-target action begins on its target, or, when that role is
// out, on the next slot of the same side that is not.
TEST_F(TurnRulesTest, AnEnemysActionMovesPastATargetThatIsOut) {
    Member(0, 0).SetOut(1);
    Member(1, 1);
    MonRole& e = Enemy(0);
    Arrange();
    gMonCommandWord[0] = 0x8000 | 0;  // the script names party slot 0
    HandTurnToEnemy(0);
    RunEnemyStep(0);
    EXPECT_EQ(e.GetActionTarget(), 1);
}

// A supportive action (attack up) that an enemy chooses aims at the enemy
// itself.
TEST_F(TurnRulesTest, AnEnemysSupportiveActionAimsAtItself) {
    MonsterSpec spec;
    spec.level = 5;
    spec.life = 500;
    spec.attackAction = kPlain;
    spec.slotId[0] = spec.slotId[1] = spec.slotId[2] = kWarCry;
    spec.slotCount[0] = spec.slotCount[1] = spec.slotCount[2] = 3;
    spec.spellChance = 10;
    Table({{kOgre, MonsterRecordBytes("Ogre", spec)}, {kWarCry, Object("Cry", kWarCryAction)}},
          {{kPlain, Action(15)}, {kWarCryAction, Action(0, 0, 0, 0, 0x80000000u)}});
    Member(0, 0);
    SetUpEnemy(0, kOgre);
    MonRole& e = SetUpEnemy(1, kOgre);
    e.choiceMode[kModeByte] = 2;  // spells
    Arrange();
    HandTurnToEnemy(1);
    RunEnemyStep(1);
    EXPECT_EQ(e.IsActionSupportive(), 1u);
    EXPECT_EQ(e.GetActionTarget(), 1);
    // Its performing turn (queued at once: the action has no wait) aims at
    // the enemies' own side.
    ASSERT_EQ(gAttackOrder[0].id, 1);
    EXPECT_FALSE(TurnAimsAtParty(gAttackOrder[0]));
}

// A unique enemy without a hunt, at the close of its turn, hunts the first
// standing member whose life is at most a fifth of its maximum, for two
// turns.
TEST_F(TurnRulesTest, AUniqueEnemyHuntsTheFirstWeakMember) {
    const struct {
        int16_t life1, life2;
        int32_t hunt;
    } cases[] = {
        {500, 100, 3},  // 100 of 500 is a fifth: slot 2
        {500, 101, 0},  // above a fifth: nobody
        {50, 60, 2},    // the first of the two
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hunt);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        Member(0, 0, 500);
        Member(1, 1, 500);
        Member(2, 2, 500);
        gMemberStats[1].gauge[0] = c.life1;
        gMemberStats[2].gauge[0] = c.life2;
        MonRole& e = Enemy(0);
        e.objRecord->typeBits |= kObjUnique;
        Arrange();
        gCurRole = EmptyOrderEntry();
        gCurRole.id = 0;
        gCurRole.kind = 2;
        e.BeginRoleAction(-1);  // its command ends at once
        RunEnemyStep(0);
        EXPECT_EQ(gHuntTarget, c.hunt);
        EXPECT_EQ(gHuntTurns, c.hunt != 0 ? 2 : 0);
        EXPECT_EQ((e.state & kStateHunting) != 0, c.hunt != 0);
    }
}

// ---- The retreat ----

// A failed retreat roll leaves the count at 1; the next retreat still rolls
// only when every fighting member has finished its act.
TEST_F(TurnRulesTest, AFailedRetreatLeavesTheCountAtOneAndTheNextWaitsForAll) {
    ManRole& a = Member(0, 0);
    ManRole& b = Member(1, 1);
    a.stats->level = 1;
    b.stats->level = 1;
    MonRole& e = Enemy(0);
    SetObjWordAt(e.objRecord, mon::kLevel, 90);
    Arrange();
    gRetreatState = kRetreatAsked;
    ScriptRandom({99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99});  // no roll passes
    for (int frame = 0; frame < 100 && gRetreatState == kRetreatAsked; ++frame) {
        RunPartyMemberStep(0);
        RunPartyMemberStep(1);
    }
    EXPECT_EQ(gRetreatState, 0);
    EXPECT_EQ(gRetreatCount, 1);
    // Asked again: member 0 finishes its act, member 1 has not yet; no roll.
    gRetreatState = kRetreatAsked;
    for (int frame = 0; frame < 100 && !(gRetreatState & 1); ++frame) RunPartyMemberStep(0);
    EXPECT_EQ(gRetreatState & 1, 1);
    for (int frame = 0; frame < 5; ++frame) RunPartyMemberStep(0);
    EXPECT_EQ(gRetreatState & kRetreatAsked, kRetreatAsked);  // still waiting for member 1
}

// An escape action retreats only when the first party role may retreat and
// the battle's option bit 0x200 is clear; otherwise "無法撤退!!" and sound
// 140.
TEST_F(TurnRulesTest, AnEscapeActionNeedsTheFirstRoleFreeAndOptionBit200Clear) {
    const struct {
        const char* what;
        uint16_t firstStatus;
        uint32_t options;
        bool leaves;
    } cases[] = {
        {"free", 0, 0, true},
        {"option bit 0x200", 0, 0x200, false},
        {"the first role may not retreat", 0x800, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ClearBattleMessages();
        Member(0, 0).status = c.firstStatus;
        ManRole& m = Member(1, 1);
        Enemy(0);
        Enemy(1);
        m.action.flags = 0x800;  // bit 11: an escape action
        gBattleOptions = c.options;
        gCurRole.id = 21;
        SEL = 22;
        fMenu = 5;
        Stop = mStop = 0;
        SoundRecorder heard;
        TryRetreat(1);
        EXPECT_EQ(gLeaveBattle, c.leaves ? 1u : 0u);
        EXPECT_EQ(MsDCount, c.leaves ? 2 : 0);
        EXPECT_EQ(gCurRole.id, c.leaves ? -1 : 21);
        EXPECT_EQ(gBattleMsgs != nullptr, !c.leaves);
        // Leaving stops time and closes the menus.
        EXPECT_EQ(SEL, c.leaves ? 0 : 22);
        EXPECT_EQ(fMenu, c.leaves ? 0 : 5);
        EXPECT_EQ(Stop, c.leaves ? 1u : 0u);
        EXPECT_EQ(mStop, c.leaves ? 1u : 0u);
        EXPECT_EQ(heard.Count(140), c.leaves ? 0 : 1);
        if (!c.leaves) {
            EXPECT_EQ(gBattleMsgs->life, 50);
            EXPECT_EQ(gBattleMsgs->flags, 0x40000002u);
        }
    }
}

// ---- The strike on all enemies ----

// The strike on all enemies deals skill 22's value x 2400 / 100 + 100 to
// every standing enemy, at most 9999; an enemy of the healed class is
// healed instead.
TEST_F(TurnRulesTest, TheStrikeOnAllEnemiesDealsItsSkillsDamage) {
    const struct {
        uint16_t growth;  // of 200: the skill value is growth / 2
        int32_t damage;
    } cases[] = {{0, 100}, {2, 124}, {200, 2500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        ResetBattleServices();
        FreeFameLists();
        ManRole& m = Member(0, 0);
        m.treasureId[0] = 700;
        m.treasure[0].w[17] = 22;
        m.treasure[0].w[16] = 200;
        SetCountPercent(&gFameList3, 700, 200, c.growth);
        MonRole& a = Enemy(0, 9000);
        MonRole& b = Enemy(1, 9000);
        Enemy(2, 9000).SetOut(1);
        SetObjByteAt(a.objRecord, mon::kTint, 1);  // class 1: struck
        SetObjByteAt(b.objRecord, mon::kTint, 0);  // class 0: healed
        SetMonLifeOf(b.objRecord, 8000);
        int calls = 1;
        while (StrikeAllEnemies(0) == 0 && calls < 400) ++calls;
        ASSERT_LT(calls, 400);
        EXPECT_EQ(int32_t(a.MonLife()), 9000 - c.damage);
        EXPECT_EQ(int32_t(b.MonLife()), std::min(9000, 8000 + c.damage));
        EXPECT_EQ(a.shown[0].Amount(), c.damage);
        EXPECT_EQ(b.shown[0].sprite, 9085);
        EXPECT_EQ(gActionLife, 0);  // both damage values are cleared
        EXPECT_EQ(gLastDamage, 0);
    }
}

}  // namespace
