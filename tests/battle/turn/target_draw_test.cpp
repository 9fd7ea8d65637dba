// The drawn targets at their edges: the enemies' random party target with
// its bars, and the spreading effect passed to a drawn ally.
#include "battle/turn/targeting.h"
#include "battle/turn/turn_state.h"
#include "tests/battle/role/rules_fixture.h"

namespace {

using battle_rules::Ailment;

class TargetDrawTest : public NoGuardsTest<EdgeTest> {
protected:
    // Three members whose ailments always hold.
    void Party() {
        for (int s = 0; s < 3; ++s) {
            gMemberStats[s].stat[5] = 10;
            Member(s, s);
        }
    }
    static void Under(int slot, uint16_t kind) {
        ActionRecord a = Ailment(kind, 5);
        ASSERT_EQ(gManRoles[slot].ApplyAilment(&a), 1u);
    }
};

enum Bar { kNone, kOut, kOthersOut, kAsleep, kAllAsleep, kStone, kHeld, kSpirit };

// Random(party size) until a slot stands, is not held by its gauge, is not
// the spirit and not stone, and, unless every candidate sleeps, does not
// sleep; a slot drawn more than twice in a row is drawn again while another
// candidate is left. After 64 draws that miss, a candidate is taken
// directly (Random of the candidates, the barred repeat left out).
TEST_F(TargetDrawTest, TheRandomPartyTargetAndItsBars) {
    struct Case {
        const char* what;
        Bar bar;
        int barred;  // the slot the bar is on
        int last, repeat;
        std::vector<int> draws;
        int target;
        int repeatAfter;
    };
    const Case cases[] = {
        {"a fresh draw", kNone, 0, -1, 0, {2}, 2, 1},
        {"a second time", kNone, 0, 1, 1, {1}, 1, 2},
        {"a third time", kNone, 0, 1, 2, {1}, 1, 3},
        {"a fourth time is drawn again", kNone, 0, 1, 3, {1, 0}, 0, 1},
        {"the only one left may repeat", kOthersOut, 0, 0, 5, {0}, 0, 6},
        {"an out member is drawn again", kOut, 1, -1, 0, {1, 2}, 2, 1},
        {"a sleeper is drawn again", kAsleep, 0, -1, 0, {0, 1}, 1, 1},
        {"all asleep: a sleeper", kAllAsleep, 0, -1, 0, {0}, 0, 1},
        {"stone is drawn again", kStone, 1, -1, 0, {1, 0}, 0, 1},
        {"a held gauge is drawn again", kHeld, 2, -1, 0, {2, 1}, 1, 1},
        {"the spirit is drawn again", kSpirit, 0, -1, 0, {0, 2}, 2, 1},
        {"64 misses: the first candidate", kOut, 0, -1, 0, {}, 1, 1},
        {"64 misses: never the barred repeat", kOut, 0, 1, 3, {}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Party();
        ManRole& b = gManRoles[c.barred];
        switch (c.bar) {
        case kOut: b.SetOut(1); break;
        case kOthersOut:
            for (int s = 0; s < 3; ++s)
                if (s != c.barred) gManRoles[s].SetOut(1);
            break;
        case kAsleep: Under(c.barred, 0x8); break;
        case kAllAsleep:
            for (int s = 0; s < 3; ++s) Under(s, 0x8);
            break;
        case kStone: Under(c.barred, 0x4); break;
        case kHeld: b.gaugeHold = 1; break;
        case kSpirit:
            b.member = 0;
            b.spirit = 1;
            break;
        default: break;
        }
        gMonLastTarget = c.last;
        gMonRepeat = c.repeat;
        ScriptRandom(c.draws);
        EXPECT_EQ(DrawRandomPartyTarget(0), c.target);
        EXPECT_EQ(gMonLastTarget, c.target);
        EXPECT_EQ(gMonRepeat, c.repeatAfter);
    }
}

// A carrier whose counter passes 3 draws Random(side size); the drawn role
// catches the spreading effect with the carrier's value and stage unless it
// is the carrier itself, out, held by its gauge or (on the party side) the
// spirit, a guard or out by status. The caught value loses a fifth per stage
// (stage + 1, at most 4).
TEST_F(TargetDrawTest, TheSpreadingEffectPassesToADrawnAlly) {
    enum Who { kStanding, kItself, kOutRole, kHeldRole, kSpiritRole, kGuard, kOutStatus };
    struct Case {
        const char* what;
        int side;  // 0 party, 1 enemies
        uint16_t counter;  // the carrier's before the step
        Who who;
        int draw;
        bool catches;
    };
    const Case cases[] = {
        {"a member catches", 0, 3, kStanding, 1, true},
        {"not before the fourth step", 0, 2, kStanding, 1, false},
        {"not the carrier itself", 0, 3, kItself, 0, false},
        {"not an out member", 0, 3, kOutRole, 1, false},
        {"not a held gauge", 0, 3, kHeldRole, 1, false},
        {"not the spirit", 0, 3, kSpiritRole, 1, false},
        {"not a guard", 0, 3, kGuard, 1, false},
        {"not out by status", 0, 3, kOutStatus, 1, false},
        {"an enemy catches", 1, 3, kStanding, 2, true},
        {"not an out enemy", 1, 3, kOutRole, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Role* roles[3];
        for (int i = 0; i < 3; ++i) {
            if (c.side == 0)
                roles[i] = &Member(i, i);
            else
                roles[i] = &Enemy(i);
        }
        Role& carrier = *roles[0];
        ASSERT_EQ(carrier.CatchSpreadingEffect(100, 1), 1u);  // stage word 2
        carrier.spreadCounter = c.counter;
        const int drawn = c.who == kItself ? 0 : c.draw;
        Role& t = *roles[drawn];
        switch (c.who) {
        case kOutRole: t.SetOut(1); break;
        case kHeldRole: t.gaugeHold = 1; break;
        case kSpiritRole: t.spirit = 1; break;
        case kGuard: t.guard = 1; break;
        case kOutStatus: t.status |= kStatusOut; break;
        default: break;
        }
        ScriptRandom({c.draw});
        SpreadContagion(c.side);
        const Role& other = *roles[c.who == kItself ? 1 : drawn];
        EXPECT_EQ((t.state & kStateCarrier) != 0, c.catches || c.who == kItself);
        if (c.catches) {
            EXPECT_EQ(t.spreadStage, 3);
            EXPECT_EQ(t.GetSpreadValue(), 100);
            ASSERT_NE(t.effects, nullptr);
            EXPECT_EQ(t.effects->value, 40);  // 100 - 20 x 3
        } else {
            EXPECT_EQ(other.effects, nullptr);
        }
        EXPECT_EQ(carrier.spreadCounter, c.counter + 1);
    }
}

// A hunt (a unique enemy bound to a weak member) takes its member instead
// of the draw while that member can be drawn, one turn of the hunt a use;
// with its last turn the hunt ends and the enemy's hunting bit goes. A hunt
// of another enemy, or of a member out of reach (out, or beyond the party),
// leaves the draw to chance, and a hunt out of reach ends.
TEST_F(TargetDrawTest, AHuntTakesItsMemberForItsTurns) {
    struct Case {
        const char* what;
        int huntSlot;  // 0-based
        int huntEnemy;
        int16_t turns;
        bool huntedOut;
        int target;
        bool huntLeft;
        int16_t turnsLeft;
    };
    const Case cases[] = {
        {"two turns: the first", 0, 4, 2, false, 0, true, 1},
        {"the last turn ends it", 0, 4, 1, false, 0, false, 0},
        {"another enemy's hunt", 0, 5, 2, false, 2, true, 2},
        {"the hunted member is out", 0, 4, 2, true, 2, false, 0},
        {"a slot beyond the party", 3, 4, 2, false, 2, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Party();
        if (c.huntedOut) gManRoles[c.huntSlot].SetOut(1);
        MonRole& e = Enemy(4);
        Enemy(5);
        e.SetRoleStateBits(kStateHunting);
        gHuntTarget = c.huntSlot + 1;
        gHuntEnemy = 4;
        gHuntTurns = c.turns;
        if (c.huntEnemy != 4) gHuntEnemy = c.huntEnemy;
        gMonLastTarget = -1;
        gMonRepeat = 0;
        ScriptRandom({2});
        EXPECT_EQ(DrawRandomPartyTarget(4), c.target);
        EXPECT_EQ(gHuntTarget != 0, c.huntLeft);
        EXPECT_EQ(gHuntTurns, c.turnsLeft);
        if (c.huntEnemy == 4) {
            EXPECT_EQ((e.state & kStateHunting) != 0, c.huntLeft);
        }
    }
}

// Only the roles of the side's count take part: a carrier left in the slot
// after the last party role neither counts on nor spreads.
TEST_F(TargetDrawTest, ARolePastTheSideCountDoesNotSpread) {
    Member(0, 0);
    ManRole& m = Member(1, 1);
    ManRole& left = gManRoles[2];
    ASSERT_EQ(left.CatchSpreadingEffect(100, 1), 1u);
    left.spreadCounter = 3;
    ASSERT_EQ(gBattleManCount, 2u);
    ScriptRandom({1, 1, 1});
    SpreadContagion(0);
    EXPECT_EQ(left.spreadCounter, 3);
    EXPECT_EQ(m.state & kStateCarrier, 0u);
    EXPECT_EQ(m.effects, nullptr);
    left.ResetRoleForBattle();
}

// The draws of a random enemy target are bounded: after 64 draws that all
// name an enemy that cannot be taken, one draw over those that can decides.
TEST_F(TargetDrawTest, TheRandomEnemyDrawIsBounded) {
    Enemy(0).SetOut(1);
    Enemy(1);
    Enemy(2);
    // Every draw names enemy 0; the one after the 64th gives 1.
    ScriptRandom({});
    gRandomTable[2 * kTargetDrawLimit + 1] = 1;
    EXPECT_EQ(DrawRandomEnemyTarget(), 2);  // the second of enemies 1 and 2
}

// The random enemy target: Random(enemy count) until the drawn enemy
// stands and is not stone; none when no enemy qualifies.
TEST_F(TargetDrawTest, TheRandomEnemyTarget) {
    enum Bar { kNone, kOut, kStone, kAllOut };
    struct Case {
        const char* what;
        Bar bar;
        int barred;
        std::vector<int> draws;
        int target;
    };
    const Case cases[] = {
        {"a standing enemy", kNone, 0, {2}, 2},
        {"an out enemy is drawn again", kOut, 1, {1, 0}, 0},
        {"stone is drawn again", kStone, 0, {0, 2}, 2},
        {"nobody", kAllOut, 0, {0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        for (int i = 0; i < 3; ++i) {
            MonRole& e = Enemy(i);
            SetObjWordAt(e.objRecord, mon::kAilmentThreshold, 10);
        }
        if (c.bar == kOut) gMonRoles[c.barred].SetOut(1);
        if (c.bar == kAllOut)
            for (int i = 0; i < 3; ++i) gMonRoles[i].SetOut(1);
        if (c.bar == kStone) {
            ActionRecord stone = Ailment(0x4, 5);
            ASSERT_EQ(gMonRoles[c.barred].ApplyAilment(&stone), 1u);
        }
        ScriptRandom(c.draws);
        EXPECT_EQ(DrawRandomEnemyTarget(), c.target);
    }
}

}  // namespace
