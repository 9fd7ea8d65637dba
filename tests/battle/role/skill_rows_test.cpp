// The party's skill and control rows, exactly: the assist a weapon skill
// gives (its kind, its strength by the skill's level, its turns), the life
// drain skill's booking, the orders handed to a controlled enemy and the
// release's bounds.
#include "battle/input/input_state.h"
#include "battle/turn/attack_order.h"
#include "battle/role/effect_node.h"
#include "tests/battle/action/perform_rows_fixture.h"

namespace {

constexpr uint16_t kMonster = 1000;

class SkillRowsPins : public BeastRowsTest {
protected:
    void TearDown() override {
        gControlledEnemy = gController = -1;
        BeastRowsTest::TearDown();
    }
    int Run(int slot, int target, int limit = 100) {
        return FramesUntilDone([&] { return PartyFrame(slot, target); }, limit);
    }
    // From a clean battle and attack order: the first member (20) on its
    // turn with three enemies, controlling enemy `controlled`.
    ManRole& Controlling(int controlled) {
        ResetBattleServices();
        ResetActionState();
        ResetAttackOrder();
        ManRole& m = Party(0, 0);
        for (int i = 0; i < 3; ++i) Enemy(i);
        Turn(20);
        gControlledEnemy = int16_t(controlled);
        gController = 0;
        return m;
    }
};

// Skills 28, 29 and 32 put their assist on the member: the kind by the
// skill, the strength the skill's level x 4 / 100 + 2, for the action's
// turns or 3 when it names none.
TEST_F(SkillRowsPins, TheAssistSkillsGiveTheirAssist) {
    struct Case {
        uint16_t code;
        uint16_t level;
        uint16_t duration;
        uint32_t kind;
        uint16_t value, turns;
    };
    const Case cases[] = {
        {28, 0, 0, 0x10000000u, 2, 3},  {28, 24, 0, 0x10000000u, 2, 3}, {28, 25, 0, 0x10000000u, 3, 3},
        {28, 100, 5, 0x10000000u, 6, 5}, {29, 50, 0, 0x8000000u, 4, 3},  {29, 74, 1, 0x8000000u, 4, 1},
        {32, 75, 0, 0x2000000u, 5, 3},  {32, 99, 2, 0x2000000u, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " at level " << c.level);
        ManRole& m = FreshMemberActing();
        gFakes = {};
        m.skillValue = c.level;
        m.action.duration = c.duration;
        m.command = c.code;
        EXPECT_EQ(Run(0, 0), 1);
        ASSERT_NE(m.effects, nullptr);
        EXPECT_EQ(m.effects->kind, c.kind);
        EXPECT_EQ(m.effects->value, c.value);
        EXPECT_EQ(m.effects->turnsLeft, c.turns);
        EXPECT_EQ(m.effects->next, nullptr);
        EXPECT_EQ(m.command, 0);
    }
}

// The other skills of the row give nothing.
TEST_F(SkillRowsPins, TheOtherSkillsGiveNoAssist) {
    for (uint16_t code : {uint16_t(38), uint16_t(39)}) {
        SCOPED_TRACE(code);
        ManRole& m = FreshMemberActing();
        m.skillValue = 50;
        m.command = code;
        EXPECT_EQ(Run(0, 0), 1);
        EXPECT_EQ(m.effects, nullptr);
    }
}

// Skill 34 books the resolved amount on the target only when it is a hit
// (its resolution is the heal of its life amount, so only a negative heal
// is one); a downing hit is booked as a down; nothing when invincible;
// nothing is left gathered.
TEST_F(SkillRowsPins, TheLifeDrainSkillBooksOnlyAHit) {
    struct Case {
        const char* what;
        int16_t regen;
        uint32_t life;
        bool invincible;
        uint32_t lifeAfter;
        uint32_t downed;
    };
    const Case cases[] = {
        {"a hit", -100, 1000, false, 900, 0},      {"a hit of one", -1, 1000, false, 999, 0},
        {"a downing hit", -100, 100, false, 0, 1}, {"invincible", -100, 1000, true, 1000, 0},
        {"a heal", 100, 1000, false, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ResetActionState();
        ManRole& m = Party(0, 0);
        MonRole& e = Enemy(0, c.life);
        SetMonLifeOf(e.objRecord, c.life - (c.regen > 0 ? 200u : 0u));
        Turn(20);
        m.BeginRoleAction(0);
        m.regenAmount[0] = c.regen;
        gInvincible = c.invincible ? 1 : 0;
        m.command = 34;
        EXPECT_EQ(Run(0, 0), 1);
        EXPECT_EQ(e.MonLife(), c.lifeAfter - (c.regen > 0 ? 200u : 0u));
        EXPECT_EQ(e.defeated, c.downed);
        EXPECT_EQ(gSomeoneDowned, c.downed);
        EXPECT_EQ(gActionLife, 0);
        EXPECT_EQ(gActionSpirit, 0);
        EXPECT_EQ(gActionStamina, 0);
        gInvincible = 0;
    }
}

// The member's choice for the controlled enemy is the row it chose on the
// enemy's panel: the attack (row 1, 0x8000) or an object the enemy carries,
// cast as its magic (0x4000, the object's name shown and its act played),
// with the target's index in the low byte; the member's own prepared magic
// or action kind does not count. The enemy is queued once; the menu's target
// is the target plus one. A controlled index past the enemies ends the
// control.
TEST_F(SkillRowsPins, TheControlledEnemyTakesTheMembersChoice) {
    constexpr uint16_t kCarried = 400;
    Table({{kMonster, ObjectRecordBytes("beast", 0, {})},
           {kCarried, ObjectRecordBytes("stone", 0, {{13, 40}, {20, 6013}})}},
          {{40, ActionRecordBytes(30, 4, 0)}});
    struct Case {
        const char* what;
        int controlled;
        int32_t choice;  // the row's choice: 1 the attack, else the carried object
        uint16_t sub;
        uint16_t kind;
        bool queued;
        int target;
        uint16_t word;
    };
    const Case cases[] = {
        {"an attack on the first", 1, 1, 0, 0, false, 0, 0x8000},
        {"an attack on the third", 1, 1, 0, 0, false, 2, 0x8002},
        {"a carried object", 1, kCarried, 0, 0, false, 2, 0x4002},
        {"the member's parked magic is its own", 1, 1, 2, 0, false, 2, 0x8002},
        {"the member's magic kind is its own", 1, 1, 0, 0x2, false, 2, 0x8002},
        {"the last enemy controlled", 2, 1, 0, 0, false, 0, 0x8000},
        {"already queued", 1, 1, 0, 0, true, 0, 0x8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManRole& m = Controlling(c.controlled);
        if (c.queued) AddToAttackOrder(2, c.controlled);
        gControlChoice = c.choice;
        m.command = 25;
        m.subCommand = c.sub;
        m.action.word20 = c.kind;
        EXPECT_EQ(Run(0, c.target), 1);
        EXPECT_EQ(gMonCommandWord[c.controlled], c.word);
        MonRole& ce = gMonRoles[c.controlled];
        if (c.choice == kCarried) {
            EXPECT_STREQ(ce.actionName, "stone");
            EXPECT_EQ(ce.GetSubCommand(), 2);
            EXPECT_EQ(gMonHitAct[c.controlled], 6013);
        } else {
            EXPECT_EQ(ce.GetCommand(), 1);
        }
        EXPECT_EQ(MS, c.target + 1);
        EXPECT_TRUE(IsInAttackOrder(c.controlled));
        int entries = 0;
        for (const auto& entry : gAttackOrder) entries += entry.id == c.controlled;
        EXPECT_EQ(entries, 1);
        EXPECT_EQ(gControlledEnemy, c.controlled);
        EXPECT_EQ(UM, -1);
    }
    // Controlled past the enemies: the control ends and nothing is queued.
    ManRole& m = Controlling(3);
    m.command = 25;
    EXPECT_EQ(Run(0, 0), 1);
    EXPECT_EQ(gControlledEnemy, -1);
    EXPECT_EQ(gController, -1);
    EXPECT_FALSE(IsInAttackOrder(3));
    EXPECT_EQ(gMonCommandWord[3], 0);
}

// The release touches only a controlled enemy within the enemy table; the
// control is over whatever it held.
TEST_F(SkillRowsPins, TheReleaseKeepsToTheEnemyTable) {
    for (int controlled : {-1, 0, int(kMaxMonRoles) - 1, int(kMaxMonRoles)}) {
        SCOPED_TRACE(controlled);
        ResetBattleServices();
        ResetActionState();
        ResetAttackOrder();
        ManRole& m = Party(0, 0);
        for (int i = 0; i < kMaxMonRoles; ++i) Enemy(i).SetRoleFacing(0);
        Turn(20);
        gControlledEnemy = int16_t(controlled);
        gController = 0;
        m.command = 99;
        m.subCommand = 5;
        EXPECT_EQ(Run(0, 0), 1);
        for (int i = 0; i < kMaxMonRoles; ++i) EXPECT_EQ(gMonRoles[i].facing, i == controlled ? 1u : 0u) << i;
        EXPECT_EQ(gControlledEnemy, -1);
        EXPECT_EQ(gController, -1);
        EXPECT_EQ(m.subCommand, 0);
        EXPECT_EQ(UM, -1);
    }
}

}  // namespace
