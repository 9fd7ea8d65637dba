// The actions the game chooses, played out: an enemy's spell on the whole
// party, a summoned guard's spell and the talisman spirit's object on an
// enemy are chosen by the turn steps, and the action performance plays the
// act their hit names on each target (drawn there) and resolves it (the
// target's life falls by the number it shows). Whole turns run as the
// battle frame runs them, with the real performers, on generated acts and
// pictures: picture 1's frame 0 (red) is every role's pose, and the hit act
// (act entry 1, stream 0) alone shows frame 1 (green).
#include <cstdlib>
#include <cstring>
#include <vector>

#include "battle/action/action_perform.h"
#include "battle/action/action_state.h"
#include "battle/action/performers.h"
#include "battle/battle_start.h"
#include "battle/manrole/man_battle.h"
#include "battle/role/mon_battle.h"
#include "battle/turn/bookkeeping.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/manrole/spirit_record.h"
#include "tests/battle/role/role_screen_fixture.h"
#include "tests/battle/role/scripted_random.h"
#include "tests/battle/role_reads.h"
#include "tests/battle/turn/turn_frame.h"
#include "tools/mon_writer.h"
#include "tools/obj_db_writer.h"
#include "world/org/obj_tables.h"
#include "world/spirit/spirit.h"

namespace {

constexpr uint16_t kHitAct = kRoleSprite;  // act entry 1, stream 0
constexpr uint16_t kGuardRecord = kRoleSprite;  // a guard's record is read by its sprite set
constexpr uint16_t kEnemyRecord = 300, kSpell = 301, kSpiritObject = 302, kSalve = 303;
constexpr uint16_t kGroupEnemyRecord = 304, kGroupSpell = 305;
constexpr uint16_t kPlainAction = 40, kOneAction = 41, kAllAction = 42, kGroupAction = 43;
constexpr const char* kHitStream = "SD 0 XY 4 40 RF 1 PA 1 ED PA 1 AT 1 ED PA 1 ED PA 1 O2";

class ChosenActionTest : public RoleScreenTest {
protected:
    void SetUp() override {
        RoleScreenTest::SetUp();
        UseDefaultPerformers();
        CloseObjFiles();
        ResetMonBattle();
        ResetManBattle();
        gBattleStart.guardCount = 0;
        gBattleStart.spiritFlags = 0;
        gOpeningSlot = 0x80;
        // Every pose shows frame 0; the hit act frame 1, its hit on its
        // second frame.
        Acts({{0, kHitStream},
              {36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"},
              {37, "SD 0 XY 4 40 RF 1 PA 0 ED OV"},
              {38, "SD 0 XY 4 40 RF 1 PA 0 ED PA 0 ED O2"},
              {39, "SD 0 XY 4 40 RF 1 PA 0 ED OV"},
              // The strike of a plain attack: its hit on its second frame.
              {40, "SD 0 XY 4 40 RF 1 PA 0 ED PA 0 AT 1 ED PA 0 ED O2"},
              {44, "SD 0 XY 4 40 RF 1 PA 0 ED PA 0 ED O2"},
              {45, "SD 0 XY 4 40 RF 1 PA 0 ED PA 0 ED O2"},
              {47, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}});
        MonsterSpec enemy;
        enemy.level = 1;
        enemy.attack = 40;
        enemy.wisdom = 40;
        enemy.life = 900;
        enemy.attackAction = kPlainAction;
        enemy.slotId[0] = kSpell;
        enemy.slotCount[0] = 5;
        enemy.spellChance = 10;  // always
        // Its kin casts the same spell as one act over the whole party.
        MonsterSpec groupCaster = enemy;
        groupCaster.slotId[0] = kGroupSpell;
        MonsterSpec guard = enemy;
        guard.spriteSet = kRoleSprite;
        guard.level = 3;
        guard.life = 400;
        ActionSpec all;
        all.value = 60;
        all.kind = 0x2;  // magic
        all.flags = 0x1;  // the whole side
        ActionSpec group = all;
        group.flags = 0x1 | 0x2;  // the whole side, one act over it
        ActionSpec one = all;
        one.flags = 0;
        one.second = 50;  // the spirit's power: its skill amount grows by it
        gObjFiles.mon = BuildMonDat(
            {{kEnemyRecord, MonsterRecordBytes("Ogre", enemy)},
             {kGroupEnemyRecord, MonsterRecordBytes("Shaman", groupCaster)},
             {kGuardRecord, MonsterRecordBytes("Warden", guard)},
             // The spell: whole side for the enemy (its action is chosen by
             // the test), its hit act its id word.
             {kSpell, ObjectRecordBytes("Quake", 0, {{13, kAllAction}, {20, kHitAct}})},
             {kGroupSpell, ObjectRecordBytes("Storm", 0, {{13, kGroupAction}, {20, kHitAct}})},
             // The spirit's object on an enemy (type bit 0x8): its act word
             // is the hit act, it costs 10 spirit.
             {kSpiritObject, ObjectRecordBytes("Bolt", 0x8, {{13, kOneAction}, {14, 0x8000 | 10}, {17, kHitAct}})},
             // The spirit's object that helps a weak member (type bit
             // 0x1000): a heal of 40 life, its act the hit act.
             {kSalve, ObjectRecordBytes("Salve", 0x1000, {{8, 40}, {13, kOneAction}, {14, 0x8000 | 10}, {17, kHitAct}})}},
            {{kPlainAction, ActionRecordBytes(20, 0, 0)},
             {kOneAction, ActionRecordBytes(one)},
             {kAllAction, ActionRecordBytes(all)},
             {kGroupAction, ActionRecordBytes(group)}});
        gObjFiles.monOpen = true;
        // The spirit's heal (act 6071: entry 71 of the magic pack) shows
        // picture 1's frame 1 as well.
        ASSERT_TRUE(WriteBytesToFile((install_ / "all_magic.act").c_str(),
                                     BuildActPack({{kSpiritHealAct % 3000, Entry({{0, kHitStream}})}})));
        ResetActPacks();
    }
    void TearDown() override {
        UseDefaultPerformers();
        CloseObjFiles();
        ResetMonBattle();
        gBattleStart.guardCount = 0;
        gBattleStart.spiritFlags = 0;
        ResetSpirit();
        RoleScreenTest::TearDown();
    }

    // A case of a table starts on an empty field, the battle's opening over.
    static void FreshFight() {
        ResetBattleServices();
        ResetMonBattle();
        ResetManBattle();
        gOpeningSlot = 0x80;
    }
    static void Arrange() { ArrangeCombatants(); }
    // One frame as the battle frame runs the turns and the action (no
    // member is under the automatic attack).
    static void Frame() { RunTurnFrame(true); }

    // A battle slot record at (x, y) of sprite set 1 on side `side`.
    static BattleSlot Slot(int16_t x, int16_t y, uint32_t side) {
        BattleSlot s{};
        s.spriteSet = kRoleSprite;
        s.homeX = x;
        s.homeY = y;
        s.side = side;
        return s;
    }
    // Member `slot` (its own record) of sprite set 1 at (x, y).
    ManRole& PlacedHero(int slot, int16_t x, int16_t y) {
        ManRole& m = Member(slot, slot);
        m.spriteSet = kRoleSprite;
        m.SetRolePos(x, y);
        m.name = slot == 0 ? "Hero" : "Mei";
        return m;
    }
    MonRole& PlacedOgre(int index, int16_t x, int16_t y, uint16_t record = kEnemyRecord) {
        const BattleSlot s = Slot(x, y, 0);
        MonRole& e = gMonRoles[index];
        e.ResetRoleForBattle();
        e.SetupMonRole(&s, record);
        e.SetRolePos(x, y);
        if (gBattleMonCount < uint32_t(index + 1)) gBattleMonCount = uint32_t(index + 1);
        return e;
    }
    // A summoned guard of sprite set 1 in party slot `slot`.
    ManRole& PlacedGuard(int slot, int16_t x, int16_t y) {
        const BattleSlot s = Slot(x, y, 1);
        ManRole& g = gManRoles[slot];
        g.ResetRoleForBattle();
        g.guard = 1;
        g.SetupGuardRole(&s);
        g.SetRolePos(x, y);
        gBattleStart.guardCount = 1;
        if (gBattleManCount < uint32_t(slot + 1)) gBattleManCount = uint32_t(slot + 1);
        return g;
    }
    // The spirit in party slot `slot`, order 3 (it uses its own object on
    // an enemy), willing always.
    ManRole& PlacedSpirit(int slot, int16_t x, int16_t y, uint16_t order = 3) {
        SpiritRecord& s = WispRecord(100, 12, kSpiritObject, 0, 0, 0);
        ManRole& g = gManRoles[slot];
        g.ResetRoleForBattle();
        g.spiritOrder = order;
        const BattleSlot record = Slot(x, y, 1);
        g.SetupGhostRole(&record, &s);
        g.SetRolePos(x, y);
        gBattleStart.spiritFlags = 1 | (uint32_t(slot) << 16);
        if (gBattleManCount < uint32_t(slot + 1)) gBattleManCount = uint32_t(slot + 1);
        return g;
    }

    // Member 0 at its full 500 life, member 1 at 100 of its 500 and the
    // spirit in party slot 2 under `order`; the enemy waits: the spirit has
    // a weak member to tend.
    struct Tending {
        ManRole& hero;
        ManRole& weak;
        ManRole& spirit;
        MonRole& enemy;
    };
    Tending WeakMemberAndSpirit(uint16_t order) {
        ManRole& hero = PlacedHero(0, 500, 200);
        ManRole& weak = PlacedHero(1, 520, 330);
        weak.stats->gauge[0] = weak.baseStats->gauge[0] = 100;
        ManRole& g = PlacedSpirit(2, 460, 260, order);
        return {hero, weak, g, WaitingOgre()};
    }

    // Enemy 0 choosing by `mode` (1: no special in its record, a plain
    // attack on one; 2: spells), its gauge full and the combatants
    // arranged: its turn comes first.
    MonRole& OgreAboutToStrike(uint8_t mode = 1) {
        MonRole& e = PlacedOgre(0, 120, 260);
        e.choiceMode[kModeByte] = mode;
        Arrange();
        e.gauge = uint16_t(gGaugeFull);
        return e;
    }
    // Enemy 0 waiting (it does not act) and the combatants arranged: only
    // the party's roles act.
    MonRole& WaitingOgre() {
        MonRole& e = PlacedOgre(0, 120, 260);
        e.ready = 1;
        Arrange();
        return e;
    }

    // Whether the hit act's frame (picture 1, frame 1) was drawn over the
    // role's hit point: the frame (20 x 40, its origin at its foot) covers
    // the point, give or take the frame's size.
    static bool HitActDrawnOn(const std::vector<DrawCallInfo>& calls, const Role& r) {
        int16_t hx = 0, hy = 0;
        HitPointOnScreen(&r, &hx, &hy);
        for (const DrawCallInfo& c : calls) {
            if (c.number != kRoleSprite || c.frame != 1) continue;
            if (std::abs(c.x + kFrameW / 2 - hx) <= kFrameW && std::abs(c.y + kFrameH / 2 - hy) <= kFrameH) return true;
        }
        return false;
    }
    // Whether a damage number (picture 9097) was drawn over the role: its
    // digits stand 30 pixels above the role's point.
    static bool DamageDrawnOver(const std::vector<DrawCallInfo>& calls, const Role& r) {
        int16_t x = 0, y = 0;
        r.GetRolePos(&x, &y);
        for (const DrawCallInfo& c : calls) {
            if (c.number != 9097) continue;
            if (std::abs(c.x - x) <= 40 && std::abs(c.y - (y - 30)) <= 40) return true;
        }
        return false;
    }
    // Frames until actor `id`'s turn has come and gone (the performing
    // turn closed); false past the limit.
    static bool PlayTurnOf(int id, int limit = 1500) {
        bool performed = false;
        for (int f = 0; f < limit; ++f) {
            Frame();
            if (gCurRole.id == id && (gMonActing == 1 || gManActing == 1)) performed = true;
            if (performed && gCurRole.id != id) return true;
        }
        return false;
    }
};

// The enemy's whole-side spell (as the sample's guardian casts its quake):
// the spell's act plays on every party member, and each loses what its
// number showed.
TEST_F(ChosenActionTest, AnEnemysSpellPlaysItsActOnThePartyAndHitsEveryMember) {
    ManRole& a = PlacedHero(0, 500, 200);
    ManRole& b = PlacedHero(1, 520, 330);
    MonRole& e = OgreAboutToStrike(2);  // spells
    DrawRecorder drawn;
    ASSERT_TRUE(PlayTurnOf(0));
    EXPECT_EQ(gMonHitAct[0], kHitAct) << "the chosen spell's act";
    for (ManRole* m : {&a, &b}) {
        SCOPED_TRACE(m->name);
        EXPECT_TRUE(HitActDrawnOn(drawn.calls, *m)) << "the act plays on the member";
        ASSERT_EQ(m->shownCursor, 1);
        const int32_t shown = m->shown[0].Amount();
        EXPECT_GT(shown, 0);
        EXPECT_EQ(Life(*m), 500 - shown) << "the hit it showed is the hit it took";
    }
    EXPECT_FALSE(HitActDrawnOn(drawn.calls, e));
    EXPECT_EQ(Boxes(), 0u);
}

// The enemy's spell over the whole party as one act: the act plays once a
// frame at its target, drawn facing the party (mirrored: the pictures face
// right, an enemy's act faces left), and every member loses what its number
// showed.
TEST_F(ChosenActionTest, AnEnemysSpellOverThePartyIsOneActDrawnMirrored) {
    ManRole& a = PlacedHero(0, 500, 200);
    ManRole& b = PlacedHero(1, 520, 330);
    MonRole& e = PlacedOgre(0, 120, 260, kGroupEnemyRecord);
    e.choiceMode[kModeByte] = 2;  // spells
    Arrange();
    e.gauge = uint16_t(gGaugeFull);
    DrawRecorder drawn;
    ASSERT_TRUE(PlayTurnOf(0));
    int acts = 0;
    for (const DrawCallInfo& c : drawn.calls) {
        if (c.number != kRoleSprite || c.frame != 1) continue;
        ++acts;
        EXPECT_EQ(c.flags & kFlagMirror, kFlagMirror) << "the act faces the party";
    }
    EXPECT_GT(acts, 0) << "the act plays";
    for (ManRole* m : {&a, &b}) {
        SCOPED_TRACE(m->name);
        ASSERT_EQ(m->shownCursor, 1);
        const int32_t shown = m->shown[0].Amount();
        EXPECT_GT(shown, 0);
        EXPECT_EQ(Life(*m), 500 - shown);
    }
    EXPECT_EQ(Boxes(), 0u);
}

// A member's magic for the whole party, as a player issues it from the
// menus (the command chosen, the stored command on the party's side), with
// the middle member down: the heal (100 life) plays on the members in slot
// order and reaches every standing member; the downed one takes nothing.
// As one act over the party a revive does the same, and raises the downed
// member as well.
TEST_F(ChosenActionTest, AWholePartyHealReachesEveryStandingMemberWithOneDown) {
    const struct {
        const char* what;
        int32_t group;
        bool revive;
        int32_t downAfter;
    } cases[] = {
        {"a heal, one act on each member", 0, false, 0},
        {"a revive, one act over the party", 1, true, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshFight();
        ManRole& first = PlacedHero(0, 500, 200);
        ManRole& down = PlacedHero(1, 540, 330);
        ManRole& last = PlacedHero(2, 470, 270);
        for (ManRole* m : {&first, &down, &last}) m->baseStats->gauge[0] = m->stats->gauge[0] = 200;
        down.SetOut(1);
        WaitingOgre();  // the enemy waits: only the member acts
        // The menus' choice: magic (2) on the whole party.
        first.action = ActionRecord{};
        first.action.flags = 0x1 | (c.group ? 0x2u : 0u) | (c.revive ? 0x80u : 0u);
        first.action.ailment = c.revive ? kAilmentRevive : 0;
        first.regenAmount[0] = 100;
        gManHitAct[0] = kHitAct;
        gChosenCommand[0] = 2;
        gManCommands[0] = StoredCommand{1, 1, c.group, 0, 0};
        first.SetCommandChosen(1);
        DrawRecorder drawn;
        ASSERT_TRUE(PlayTurnOf(kFirstManId));
        EXPECT_EQ(Life(first), 300);
        EXPECT_EQ(Life(down), c.downAfter);
        EXPECT_EQ(Life(last), 300) << "the last member is reached";
        EXPECT_EQ(down.IsOut(), c.revive ? 0u : 1u);
        EXPECT_TRUE(HitActDrawnOn(drawn.calls, last)) << "the act plays on the last member";
        EXPECT_EQ(Boxes(), 0u);
    }
}

// A summoned guard chooses a spell from its record as an enemy does; the
// spirit, under order 3, uses its own object on an enemy. Each plays the
// act its choice names on the enemy, which loses what its number showed.
TEST_F(ChosenActionTest, AGuardsAndTheSpiritsChosenActionPlayAndResolve) {
    for (const bool spirit : {false, true}) {
        SCOPED_TRACE(spirit ? "the spirit" : "a guard");
        FreshFight();
        PlacedHero(0, 500, 200);
        ManRole& g = spirit ? PlacedSpirit(1, 460, 330) : PlacedGuard(1, 460, 330);
        if (!spirit) g.choiceMode[kModeByte] = 2;  // spells
        MonRole& e = WaitingOgre();  // the enemy waits: only the actor under test acts
        const uint32_t before = e.MonLife();
        g.gauge = uint16_t(gGaugeFull);
        DrawRecorder drawn;
        ASSERT_TRUE(PlayTurnOf(kFirstManId + 1));
        EXPECT_EQ(gManHitAct[1], kHitAct) << "the chosen action's act";
        EXPECT_TRUE(HitActDrawnOn(drawn.calls, e)) << "the act plays on the enemy";
        EXPECT_GE(e.shownCursor, 1);
        const int32_t shown = e.shownCursor >= 1 ? e.shown[0].Amount() : 0;
        EXPECT_GT(shown, 0);
        EXPECT_EQ(e.MonLife(), before - uint32_t(shown));
        EXPECT_EQ(Boxes(), 0u);
    }
}

// The spirit uses its object on an enemy from its own place, and stays
// there: its action neither runs up nor carries the run-up kinds (0x28), so
// after it the spirit has nothing to run home from; no figure of it runs
// back across the field from beside the enemy.
TEST_F(ChosenActionTest, TheSpiritActsFromItsPlaceAndRunsHomeFromNowhere) {
    PlacedHero(0, 500, 200);
    ManRole& g = PlacedSpirit(1, 460, 330);
    WaitingOgre();
    g.gauge = uint16_t(gGaugeFull);
    DrawRecorder drawn;
    ASSERT_TRUE(PlayTurnOf(kFirstManId + 1));
    EXPECT_EQ(gManHitAct[1], kHitAct) << "it used its object";
    int between = 0;
    for (const DrawCallInfo& c : drawn.calls)
        if (c.number == kRoleSprite && c.x > 200 && c.x < 400) ++between;
    EXPECT_EQ(between, 0) << "draws of a figure between the enemy and the spirit";
    EXPECT_EQ(Boxes(), 0u);
}

// Under order 7 the spirit tends the weakest member: without a healing
// object it pays for the heal with its own spirit, and the heal's act
// (6071) plays on the member, who gets the life back.
TEST_F(ChosenActionTest, TheSpiritsPaidHealPlaysItsActAndHeals) {
    auto [hero, weak, g, e] = WeakMemberAndSpirit(7);
    g.gauge = uint16_t(gGaugeFull);
    DrawRecorder drawn;
    ASSERT_TRUE(PlayTurnOf(kFirstManId + 2));
    EXPECT_EQ(gManHitAct[2], kSpiritHealAct);
    EXPECT_TRUE(HitActDrawnOn(drawn.calls, weak)) << "the heal plays on the member";
    EXPECT_GT(Life(weak), 100) << "and heals";
    EXPECT_EQ(Boxes(), 0u);
}

}  // namespace

namespace {

// Under order 4 the spirit strikes back at an enemy that hit the first
// member: its plain attack lands on that enemy, which loses what its number
// showed, and the member loses nothing more than the enemy's own blow.
TEST_F(ChosenActionTest, TheSpiritStrikesBackAtTheEnemyThatHitTheFirstMember) {
    ManRole& hero = PlacedHero(0, 500, 200);
    ManRole& g = PlacedSpirit(1, 460, 330, 4);
    MonRole& e = OgreAboutToStrike();
    ASSERT_TRUE(PlayTurnOf(0));
    const int32_t afterBlow = Life(hero);
    ASSERT_LT(afterBlow, 500) << "the enemy hit the first member";
    ASSERT_GT(afterBlow, 250) << "above half: no rescue comes";
    ASSERT_EQ(gAttackOrder[0].id, kFirstManId + 1) << "the spirit is next";
    const uint32_t before = e.MonLife();
    DrawRecorder drawn;
    ASSERT_TRUE(PlayTurnOf(kFirstManId + 1));
    EXPECT_TRUE(DamageDrawnOver(drawn.calls, e)) << "the strike's number shows over the enemy";
    ASSERT_GE(e.shownCursor, 1);
    EXPECT_LT(e.MonLife(), before);
    EXPECT_EQ(e.MonLife(), before - uint32_t(e.shown[0].Amount())) << "the enemy takes what its number showed";
    EXPECT_EQ(Life(hero), afterBlow) << "the spirit's strike does not touch the member";
    EXPECT_EQ(Life(g), 200);
    EXPECT_EQ(Boxes(), 0u);
}

// Under order 4 the spirit rescues the first member below half its life:
// the heal it pays for with its spirit plays its act (6071) on the member,
// who gets life back.
TEST_F(ChosenActionTest, TheSpiritsRescueHealsTheFirstMember) {
    ManRole& hero = PlacedHero(0, 500, 200);
    hero.stats->gauge[0] = hero.baseStats->gauge[0] = 200;  // below half of 500
    ManRole& g = PlacedSpirit(1, 460, 330, 4);
    MonRole& e = WaitingOgre();  // the enemy waits
    gPendingDown = 1;  // a member's shown numbers have just ended
    DrawRecorder drawn;
    ASSERT_TRUE(PlayTurnOf(kFirstManId + 1));
    EXPECT_EQ(gManHitAct[1], kSpiritHealAct);
    EXPECT_TRUE(HitActDrawnOn(drawn.calls, hero)) << "the heal plays on the member";
    EXPECT_FALSE(HitActDrawnOn(drawn.calls, e));
    EXPECT_EQ(Life(hero), 400) << "healed up to 80 per cent";
    EXPECT_LT(g.baseStats->gauge[1], 200) << "paid with the spirit's spirit";
    EXPECT_EQ(Boxes(), 0u);
}

// The enemy's blow takes the first member below half: the spirit strikes
// back first (its turn is queued when the blow's turn closes), and its
// rescue, though the member's number ends while the strike runs, comes when
// that turn is over, on the member and not on the enemy.
TEST_F(ChosenActionTest, TheRescueAfterAStrikeBackHealsTheMemberNotTheEnemy) {
    ManRole& hero = PlacedHero(0, 500, 200);
    hero.stats->gauge[0] = hero.baseStats->gauge[0] = 251;
    PlacedSpirit(1, 460, 330, 4);
    MonRole& e = OgreAboutToStrike();
    ASSERT_TRUE(PlayTurnOf(0));
    const int32_t afterBlow = Life(hero);
    ASSERT_LT(afterBlow, 250);
    // The blow's number on the member has ended as the spirit's strike
    // starts (a strike that runs up to its target takes longer than the
    // number does).
    gPendingDown = 1;
    const uint32_t before = e.MonLife();
    DrawRecorder drawn;
    ASSERT_TRUE(PlayTurnOf(kFirstManId + 1));
    EXPECT_LT(e.MonLife(), before) << "the strike back";
    const uint32_t struck = e.MonLife();
    ASSERT_TRUE(PlayTurnOf(kFirstManId + 1)) << "the rescue follows";
    EXPECT_TRUE(HitActDrawnOn(drawn.calls, hero)) << "the heal plays on the member";
    EXPECT_FALSE(HitActDrawnOn(drawn.calls, e)) << "not on the enemy";
    EXPECT_EQ(Life(hero), 400);
    EXPECT_EQ(e.MonLife(), struck) << "the enemy is not healed";
    EXPECT_EQ(Boxes(), 0u);
}

// The spirit's object that helps a weak member (type bit 0x1000) reaches
// the member below half its life that the spirit chose, not one drawn at
// random: under order 1 as the object it uses by itself, under order 7 as
// its healing object when it can pay for it (where it would have struck an
// enemy instead). The object plays on the member and heals it, at its cost.
TEST_F(ChosenActionTest, TheSpiritsObjectForAWeakMemberReachesTheMemberItChose) {
    const struct {
        const char* what;
        uint16_t order;
        int field;  // the spirit record's field naming the object
        std::vector<int> draws;  // none: the generator as seeded for each test
    } cases[] = {
        // It obeys, acts by itself (a draw of 50 or more) with its first
        // object; every later draw gives 0, which would draw the first
        // member.
        {"order 1: the object it uses by itself", 1, 70, {0, 99, 0}},
        {"order 7: its healing object", 7, 73, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshFight();
        ResetRandom();
        InitRandom(1234);
        auto [hero, weak, g, e] = WeakMemberAndSpirit(c.order);
        gSpirit.Field(c.field) = kSalve;
        const uint32_t before = e.MonLife();
        g.gauge = uint16_t(gGaugeFull);
        if (!c.draws.empty()) ScriptRandom(c.draws);
        DrawRecorder drawn;
        ASSERT_TRUE(PlayTurnOf(kFirstManId + 2));
        EXPECT_EQ(gManHitAct[2], kHitAct) << "the object's act";
        EXPECT_TRUE(HitActDrawnOn(drawn.calls, weak)) << "the object reaches the weak member";
        EXPECT_FALSE(HitActDrawnOn(drawn.calls, hero));
        EXPECT_EQ(Life(weak), 140);
        EXPECT_EQ(Life(hero), 500);
        EXPECT_EQ(e.MonLife(), before) << "no strike on an enemy";
        EXPECT_EQ(g.baseStats->gauge[1], 190) << "the object's cost";
        EXPECT_EQ(Boxes(), 0u);
    }
}

// A heal paid for with the spirit's spirit spends that turn only, on its
// own turn (order 7, the weakest member) as in its rescue (order 4, the
// first member): on its next turn, with nobody left to tend, the spirit
// fights the enemy.
TEST_F(ChosenActionTest, AfterAPaidHealTheSpiritsNextTurnFights) {
    for (const bool rescue : {false, true}) {
        SCOPED_TRACE(rescue ? "its rescue" : "its own turn's heal");
        FreshFight();
        ManRole& weak = PlacedHero(rescue ? 0 : 1, 500, 200);
        PlacedHero(rescue ? 1 : 0, 520, 330);
        weak.stats->gauge[0] = weak.baseStats->gauge[0] = 100;
        ManRole& g = PlacedSpirit(2, 460, 260, rescue ? 4 : 7);
        MonRole& e = WaitingOgre();
        if (rescue)
            gPendingDown = 1;  // the first member's number has just ended
        else
            g.gauge = uint16_t(gGaugeFull);
        ASSERT_TRUE(PlayTurnOf(kFirstManId + 2));
        ASSERT_EQ(Life(weak), 300) << "the paid heal: all the 200 spirit it has";
        // The player gives it an order under which its gauge runs.
        if (rescue) g.SetGhostOrder(3);
        const uint32_t before = e.MonLife();
        g.gauge = uint16_t(gGaugeFull);
        DrawRecorder drawn;
        // Its very next turn, from the frame the queue hands it over to its close.
        bool held = false;
        for (int f = 0; f < 1500; ++f) {
            Frame();
            if (gCurRole.id == kFirstManId + 2) held = true;
            else if (held) break;
        }
        ASSERT_TRUE(held);
        EXPECT_NE(gCurRole.id, kFirstManId + 2);
        EXPECT_TRUE(DamageDrawnOver(drawn.calls, e)) << "its next turn hits the enemy";
        EXPECT_LT(e.MonLife(), before);
        EXPECT_EQ(Boxes(), 0u);
    }
}

// The first member falls while the spirit's strike back waits in the queue:
// the spirit leaves the field with its bearer and its waiting turn goes. Once
// the member stands again, the next enemy blow on it brings the spirit's
// strike back as before.
TEST_F(ChosenActionTest, AfterItsBearerGetsUpTheSpiritStrikesBackAgain) {
    ManRole& hero = PlacedHero(0, 500, 200);
    // A second member fights on while the first is down; it is held, so
    // the enemy's blows go to the first member.
    PlacedHero(1, 520, 330).gaugeHold = 1;
    ManRole& g = PlacedSpirit(2, 460, 260, 4);
    MonRole& e = OgreAboutToStrike();
    ASSERT_TRUE(PlayTurnOf(0));
    ASSERT_EQ(gAttackOrder[0].id, kFirstManId + 2) << "the strike back waits";
    hero.SetOut(1);
    ASSERT_EQ(BookDefeat(0, 1), 1);
    EXPECT_EQ(g.status & 0x1000, 0x1000) << "the spirit leaves the field with its bearer";
    EXPECT_EQ(gAttackOrder[0].id, -1);
    // The member gets up again.
    hero.out = 0;
    hero.defeated = 0;
    hero.stats->gauge[0] = hero.baseStats->gauge[0] = 500;
    if (gDownedMen > 0) --gDownedMen;
    Stop = mStop = 0;
    for (int f = 0; f < 3; ++f) Frame();
    e.gauge = uint16_t(gGaugeFull);
    ASSERT_TRUE(PlayTurnOf(0));
    const uint32_t before = e.MonLife();
    DrawRecorder drawn;
    ASSERT_TRUE(PlayTurnOf(kFirstManId + 2)) << "the spirit strikes back again";
    EXPECT_TRUE(DamageDrawnOver(drawn.calls, e));
    EXPECT_LT(e.MonLife(), before);
    EXPECT_EQ(g.status & 0x1000, 0) << "and is on the field again";
    EXPECT_EQ(Boxes(), 0u);
}

}  // namespace
