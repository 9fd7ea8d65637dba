// The drains between roles, exactly: what one drain moves by its kind, the
// giver's store and the amount, loud or quiet; the quiet totals handed to
// the taker at the end of an action; and the line mover's restarts and
// bounds.
#include <string>

#include "tests/battle/action/action_fixture.h"

namespace {

class TransferPinsTest : public ActionTest {
protected:
    // From a clean battle: the first member, its life, spirit and stamina
    // at 100, 10 and 10.
    ManRole& FreshTaker() {
        ResetBattleServices();
        ResetActionState();
        ManRole& taker = Member(0, 0, 500, 100, 100);
        taker.baseStats->gauge[0] = 100;
        taker.baseStats->gauge[1] = 10;
        taker.baseStats->gauge[2] = 10;
        return taker;
    }
    // The drain kind of a role's action: 1 life, 2 spirit, 4 stamina, 8 the
    // weapon's life drain, 0 none.
    static void SetKind(Role& r, int kind) {
        r.action.flags = kind == 1 || kind == 8 ? 0x100u : kind == 2 ? 0x200u : kind == 4 ? 0x400u : 0u;
        if (kind == 8) r.statusDword |= 0x20;
    }
    static int16_t Spirit(Role& r) {
        int16_t max = 0, cur = 0;
        r.GetRoleSpirit(&max, &cur);
        return cur;
    }
    static int16_t Stamina(Role& r) {
        int16_t max = 0, cur = 0;
        r.GetRoleStamina(&max, &cur);
        return cur;
    }
};

// One drain: the taker (life 100 of 500, spirit and stamina 10 of 100) takes
// from a member or an enemy holding `have` of the drained store.
TEST_F(TransferPinsTest, OneDrainByItsKindAndTheGiversStore) {
    struct Case {
        const char* what;
        int kind;
        bool enemyGiver;
        int32_t amount;
        int16_t have;
        int32_t lastDamage;
        bool quiet;
        // Expected.
        int32_t amountAfter;
        int32_t life, spirit, stamina;  // the taker's
        uint16_t sprite;                // the taker's first shown number (0: none)
        int32_t shown;
        int32_t giverDigits;            // the number set on the giver's entry
        int16_t actionSpirit, actionStamina;
        int32_t tLife, tSpirit, tStamina;  // the transfer totals
    };
    const Case cases[] = {
        {"life, more than the giver has", 1, false, 80, 30, 0, false, 80, 130, 10, 10, 9085, 30, 0, 7, 8, -30, 0, 0},
        {"life, less than the giver has", 1, false, 20, 30, 0, false, 20, 120, 10, 10, 9085, 20, 0, 7, 8, -20, 0, 0},
        {"life, all the giver has", 1, false, 30, 30, 0, false, 30, 130, 10, 10, 9085, 30, 0, 7, 8, -30, 0, 0},
        {"life, one point", 1, false, 1, 30, 0, false, 1, 101, 10, 10, 9085, 1, 0, 7, 8, -1, 0, 0},
        {"life, no amount", 1, false, 0, 30, 0, false, 0, 100, 10, 10, 0, 0, 0, 7, 8, 0, 0, 0},
        {"life, a heal", 1, false, -40, 30, 0, false, -40, 100, 10, 10, 0, 0, 0, 7, 8, 0, 0, 0},
        {"life, a giver with none", 1, false, 80, 0, 0, false, 80, 100, 10, 10, 0, 0, 0, 7, 8, 0, 0, 0},
        {"life, quiet", 1, false, 80, 30, 0, true, 80, 100, 10, 10, 0, 0, 0, 7, 8, -30, 0, 0},
        {"life, from an enemy", 1, true, 80, 30, 0, false, 80, 130, 10, 10, 9085, 30, 0, 7, 8, -30, 0, 0},
        {"spirit, more than the giver has", 2, false, 80, 30, 0, false, 0, 100, 40, 10, 9086, 30, 0, -30, 8, 0, 30, 0},
        {"spirit, less than the giver has", 2, false, 20, 30, 0, false, 0, 100, 30, 10, 9086, 20, 0, -20, 8, 0, 20, 0},
        {"spirit, one above the last damage", 2, false, 80, 30, 31, false, 0, 100, 40, 10, 9086, 30, 30, -30, 8, 0, 30,
         0},
        {"spirit, at the last damage", 2, false, 80, 30, 30, false, 0, 100, 40, 10, 9086, 30, 0, -30, 8, 0, 30, 0},
        {"spirit, quiet", 2, false, 80, 30, 0, true, 0, 100, 10, 10, 0, 0, 0, -30, 8, 0, 30, 0},
        {"spirit, a giver with none", 2, false, 80, 0, 0, false, 0, 100, 10, 10, 0, 0, 0, 7, 8, 0, 0, 0},
        {"spirit, from an enemy", 2, true, 80, 30, 0, false, 80, 100, 10, 10, 0, 0, 0, 7, 8, 0, 0, 0},
        {"stamina, less than the giver has", 4, false, 20, 30, 0, false, 0, 100, 10, 30, 9087, 20, 0, 7, -20, 0, 0, 20},
        {"stamina, one point", 4, false, 1, 30, 0, false, 0, 100, 10, 11, 9087, 1, 0, 7, -1, 0, 0, 1},
        {"stamina, quiet", 4, false, 80, 30, 0, true, 0, 100, 10, 10, 0, 0, 0, 7, -30, 0, 0, 30},
        {"stamina, from an enemy", 4, true, 80, 30, 0, false, 80, 100, 10, 10, 0, 0, 0, 7, 8, 0, 0, 0},
        {"no drain kind", 0, false, 80, 30, 0, false, 80, 100, 10, 10, 0, 0, 0, 7, 8, 0, 0, 0},
        {"the weapon's drain kind", 8, false, 80, 30, 0, false, 80, 100, 10, 10, 0, 0, 0, 7, 8, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManRole& taker = FreshTaker();
        SetKind(taker, c.kind);
        Role* giver = nullptr;
        if (c.enemyGiver) {
            MonRole& e = Enemy(0, 300);
            SetMonLifeOf(e.objRecord, uint32_t(c.have));
            giver = &e;
        } else {
            ManRole& g = Member(1, 1, 500, 100, 100);
            g.baseStats->gauge[0] = c.have;
            g.baseStats->gauge[1] = c.have;
            g.baseStats->gauge[2] = c.have;
            giver = &g;
        }
        gAction.quietTransfer = c.quiet ? 1 : 0;
        gLastDamage = c.lastDamage;
        gActionSpirit = 7;
        gActionStamina = 8;
        int32_t amount = c.amount;
        TransferAmount(&amount, &taker, giver);
        EXPECT_EQ(amount, c.amountAfter);
        EXPECT_EQ(Life(taker), c.life);
        EXPECT_EQ(Spirit(taker), c.spirit);
        EXPECT_EQ(Stamina(taker), c.stamina);
        EXPECT_EQ(taker.shownCursor, c.sprite != 0 ? 1 : 0);
        EXPECT_EQ(taker.shown[0].sprite, c.sprite);
        EXPECT_EQ(taker.shown[0].Amount(), c.shown);
        EXPECT_EQ(giver->shown[0].Amount(), c.giverDigits);
        EXPECT_EQ(giver->shownCursor, 0);
        EXPECT_EQ(gActionSpirit, c.actionSpirit);
        EXPECT_EQ(gActionStamina, c.actionStamina);
        EXPECT_EQ(gAction.transferLife, c.tLife);
        EXPECT_EQ(gAction.transferSpirit, c.tSpirit);
        EXPECT_EQ(gAction.transferStamina, c.tStamina);
        EXPECT_EQ(gAction.quietTransfer, c.quiet ? 1u : 0u);
        // The giver itself loses nothing here: its loss is the hit's own.
        if (!c.enemyGiver) {
            EXPECT_EQ(Life(*giver), c.have);
            EXPECT_EQ(Spirit(*giver), c.have);
        }
    }
}

TEST_F(TransferPinsTest, ADrainWithoutAnAmountTakerOrGiverDoesNothing) {
    ManRole& taker = Member(0, 0);
    ManRole& giver = Member(1, 1);
    SetKind(taker, 1);
    int32_t amount = 50;
    TransferAmount(nullptr, &taker, &giver);
    TransferAmount(&amount, nullptr, &giver);
    TransferAmount(&amount, &taker, nullptr);
    EXPECT_EQ(amount, 50);
    EXPECT_EQ(gAction.transferLife, 0);
    EXPECT_EQ(taker.shownCursor, 0);
}

// The quiet totals of an action go to the taker at its end, each with its
// own number (heal 9085, spirit 9086, stamina 9087, in that order), and are
// cleared with the quiet mark whether or not anything was applied.
TEST_F(TransferPinsTest, TheQuietTotalsGoToTheTakerWithTheirNumbers) {
    struct Case {
        const char* what;
        int32_t life, spirit, stamina;  // the totals (life negative: a heal)
        bool taker;
        int applied;
        int32_t takerLife, takerSpirit, takerStamina;
        std::vector<std::pair<uint16_t, int32_t>> shown;
    };
    const Case cases[] = {
        {"nothing", 0, 0, 0, true, 0, 100, 10, 10, {}},
        {"life", -30, 0, 0, true, 1, 130, 10, 10, {{9085, 30}}},
        {"spirit", 0, 20, 0, true, 1, 100, 30, 10, {{9086, 20}}},
        {"stamina", 0, 0, 15, true, 1, 100, 10, 25, {{9087, 15}}},
        {"all three", -30, 20, 15, true, 1, 130, 30, 25, {{9085, 30}, {9086, 20}, {9087, 15}}},
        {"no taker", -30, 20, 15, false, 0, 100, 10, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManRole& taker = FreshTaker();
        gAction.transferLife = c.life;
        gAction.transferSpirit = c.spirit;
        gAction.transferStamina = c.stamina;
        gAction.quietTransfer = 1;
        EXPECT_EQ(ApplyTransferTotals(c.taker ? &taker : nullptr), c.applied);
        EXPECT_EQ(Life(taker), c.takerLife);
        EXPECT_EQ(Spirit(taker), c.takerSpirit);
        EXPECT_EQ(Stamina(taker), c.takerStamina);
        ASSERT_EQ(taker.shownCursor, c.shown.size());
        for (size_t i = 0; i < c.shown.size(); ++i) {
            EXPECT_EQ(taker.shown[i].sprite, c.shown[i].first) << i;
            EXPECT_EQ(taker.shown[i].Amount(), c.shown[i].second) << i;
        }
        EXPECT_EQ(gAction.transferLife, 0);
        EXPECT_EQ(gAction.transferSpirit, 0);
        EXPECT_EQ(gAction.transferStamina, 0);
        EXPECT_EQ(gAction.quietTransfer, 0u);
    }
}

// The line mover starts again whenever any end of its line changes, and
// after it arrived; the first and the last line slot move, one past does
// not and reports the end with the place untouched.
TEST_F(TransferPinsTest, TheLineMoverStartsAgainOnANewLineAndKeepsToItsSlots) {
    struct Case {
        const char* what;
        int x0, y0, x1, y1;  // the third call's line (the first two: 0,0 -> 1000,0)
        int x;               // where the third call leaves x
    };
    const Case cases[] = {
        {"the same line", 0, 0, 1000, 0, 8},
        {"another start x", 1, 0, 1000, 0, 3},
        {"another start y", 0, 1, 1000, 1, 2},
        {"another end x", 0, 0, 999, 0, 2},
        {"another end y", 0, 0, 1000, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetActionState();
        int x = 0, y = 0;
        EXPECT_EQ(MoveAlongLine(&x, &y, 0, 0, 1000, 0, 0, 0, 0), 0);
        EXPECT_EQ(MoveAlongLine(&x, &y, 0, 0, 1000, 0, 0, 0, 0), 0);
        EXPECT_EQ(x, 4);
        EXPECT_EQ(MoveAlongLine(&x, &y, c.x0, c.y0, c.x1, c.y1, 0, 0, 0), 0);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(gAction.line[0].calls, c.x == 8 ? 3 : 1);
    }
    ResetActionState();
    int x = 0, y = 0;
    // Arrived: the mover is cleared and the same line starts from its start.
    EXPECT_EQ(MoveAlongLine(&x, &y, 0, 0, 2, 0, 0, 0, 1), 1);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(gAction.line[1].running, 0u);
    EXPECT_EQ(gAction.line[1].distance, 0);
    EXPECT_EQ(MoveAlongLine(&x, &y, 0, 0, 10, 0, 0, 0, 1), 0);
    EXPECT_EQ(x, 2);
    // A line of no length arrives on the first call.
    x = y = -5;
    EXPECT_EQ(MoveAlongLine(&x, &y, 7, 9, 7, 9, 0, 0, 2), 1);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);
    // Mode -1 moves as mode 0; a mode of 1 or more adds the mode a call.
    x = 0;
    MoveAlongLine(&x, &y, 0, 0, 100, 0, -1, 0, 3);
    MoveAlongLine(&x, &y, 0, 0, 100, 0, -1, 0, 3);
    EXPECT_EQ(x, 4);
    MoveAlongLine(&x, &y, 0, 0, 100, 0, 1, 0, 4);
    MoveAlongLine(&x, &y, 0, 0, 100, 0, 1, 0, 4);
    EXPECT_EQ(x, 2);
    // A delay of one holds the first call only.
    MoveAlongLine(&x, &y, 0, 0, 100, 0, 0, 1, 5);
    EXPECT_EQ(x, 0);
    MoveAlongLine(&x, &y, 0, 0, 100, 0, 0, 1, 5);
    EXPECT_EQ(x, 2);
    // The slots' bounds.
    x = 0;
    EXPECT_EQ(MoveAlongLine(&x, &y, 0, 0, 100, 0, 0, 0, kLineSlots - 1), 0);
    EXPECT_EQ(x, 2);
    x = y = 33;
    EXPECT_EQ(MoveAlongLine(&x, &y, 0, 0, 100, 0, 0, 0, kLineSlots), 1);
    EXPECT_EQ(MoveAlongLine(&x, &y, 0, 0, 100, 0, 0, 0, -1), 1);
    EXPECT_EQ(x, 33);
    EXPECT_EQ(y, 33);
    EXPECT_EQ(MoveAlongLine(nullptr, &y, 0, 0, 100, 0, 0, 0, 0), 1);
    EXPECT_EQ(MoveAlongLine(&x, nullptr, 0, 0, 100, 0, 0, 0, 0), 1);
}

}  // namespace
