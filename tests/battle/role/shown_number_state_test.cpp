// The shown numbers' state, step by step: the digits of each amount at the
// bounds, the commit's cursor, pending count and cancel window for each kind
// of commit, the transfer that takes a party hit's number instead, the
// battle's repeated number added once its number has popped, and taking the
// last number back in each state of the cancel window.
#include "battle/hud/accumulator.h"
#include "battle/screen/battle_messages.h"
#include "tests/battle/role/role_fixture.h"

namespace {

using ShownNumberStatePins = RoleTest;

constexpr uint16_t kDamage = 9097, kHeal = 9085;

TEST_F(ShownNumberStatePins, TheDigitsOfEachAmountAtTheBounds) {
    const struct {
        int16_t amount;
        int16_t d[4];
    } cases[] = {{0, {0, 0, 0, 0}},       {9, {0, 0, 0, 9}},       {10, {0, 0, 1, 0}},     {99, {0, 0, 9, 9}},
                 {100, {0, 1, 0, 0}},     {999, {0, 9, 9, 9}},     {1000, {1, 0, 0, 0}},   {9999, {9, 9, 9, 9}},
                 {10000, {9, 9, 9, 9}},   {32767, {9, 9, 9, 9}},   {-1, {0, 0, 0, 1}},     {-4321, {4, 3, 2, 1}},
                 {-9999, {9, 9, 9, 9}},   {-10000, {9, 9, 9, 9}},  {-32768, {9, 9, 9, 9}}};
    MonRole& e = Enemy(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        e.shownCursor = 2;
        e.PushShownNumber(kHeal);
        e.SetDamageDigits(c.amount);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(e.shown[2].digit[k], c.d[k]) << k;
        EXPECT_EQ(e.shown[2].sprite, kHeal);
    }
    // A role that takes no damage shows no digits.
    e.SetDamageDigits(1238);
    e.status |= kStatusNoDamage;
    e.SetDamageDigits(55);
    EXPECT_EQ(e.shown[2].digit[2], 3);
    EXPECT_EQ(e.shown[2].digit[3], 8);
    // Past the list's end the last entry is the one written.
    e.status = 0;
    for (const uint16_t cursor : {uint16_t(kShownNumbers), uint16_t(kShownNumbers + 7)}) {
        e.shownCursor = cursor;
        e.SetDamageDigits(7);
        EXPECT_EQ(e.shownCursor, kShownNumbers - 1);
        EXPECT_EQ(e.shown[kShownNumbers - 1].digit[3], 7);
        e.shownCursor = cursor;
        e.SetShownNumberDelay(5);
        EXPECT_EQ(e.shownCursor, kShownNumbers - 1);
        EXPECT_EQ(e.shown[kShownNumbers - 1].delay, 5);
        e.shownCursor = cursor;
        e.PushShownNumber(kHeal);
        EXPECT_EQ(e.shownCursor, kShownNumbers - 1);
    }
}

// A commit of anything but 1 takes back the prepared entry (not past the
// first not yet done) and leaves the count pending; a commit of 1 keeps it.
TEST_F(ShownNumberStatePins, EachKindOfCommit) {
    const struct {
        uint32_t n;
        uint16_t cursor, done;
        uint32_t statusDword;
        int8_t window;
        uint32_t cancelled;
        uint16_t cursorAfter;
        int8_t windowAfter;
        uint32_t cancelledAfter;
    } cases[] = {
        {2, 3, 1, 0, 0, 1, 2, 0, 1},
        {0, 3, 2, 0, 0, 1, 2, 0, 1},
        {2, 2, 2, 0, 0, 1, 2, 0, 1},
        {3, 0, 0, 0x8, 0, 1, 0, 0, 1},
        {1, 3, 1, 0, 0, 1, 4, 0, 1},
        {1, 3, 1, 0x8, 0, 1, 4, 2, 0},
        {1, 3, 1, 0x8, -1, 1, 4, -1, 0},
        {1, 3, 1, 0x8, -2, 1, 4, 2, 0},
        {1, uint16_t(kShownNumbers - 1), 0, 0, 0, 0, uint16_t(kShownNumbers), 0, 0},
        {1, uint16_t(kShownNumbers), 0, 0, 0, 0, uint16_t(kShownNumbers), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " cursor " << c.cursor << " window " << int(c.window));
        MonRole& e = Enemy(0);
        e.shownCursor = c.cursor;
        e.shownDone = c.done;
        e.statusDword = c.statusDword;
        e.numberWindow = c.window;
        e.numberCancelled = c.cancelled;
        e.numberPending = 9;
        e.CommitShownNumber(c.n);
        EXPECT_EQ(e.shownCursor, c.cursorAfter);
        EXPECT_EQ(e.shownDone, c.done);
        EXPECT_EQ(e.numberPending, c.n);
        EXPECT_EQ(e.numberWindow, c.windowAfter);
        EXPECT_EQ(e.numberCancelled, c.cancelledAfter);
    }
}

// A party hit under damage transfer starts the transfer instead of a
// number; each of its conditions missing, the number is committed.
TEST_F(ShownNumberStatePins, TheTransferTakesAPartyHitsNumberOnlyWhenEveryConditionHolds) {
    const struct {
        const char* what;
        uint32_t side;
        uint16_t sprite;
        uint32_t effects;
        uint32_t transferFlag;
        int32_t pending;
        bool transfer;
    } cases[] = {
        {"all hold", 1, kDamage, kEffectTransfer, 0, 0, true},
        {"an enemy", 0, kDamage, kEffectTransfer, 0, 0, false},
        {"healing", 1, kHeal, kEffectTransfer, 0, 0, false},
        {"no transfer", 1, kDamage, 0, 0, 0, false},
        {"a transfer under way", 1, kDamage, kEffectTransfer, 1, 0, false},
        {"damage pending", 1, kDamage, kEffectTransfer, 0, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ManRole& m = Member(0, 0);
        m.side = c.side;
        m.effectBits = c.effects;
        m.transferFlag = c.transferFlag;
        m.pendingDamage = c.pending;
        m.shownCursor = 0;
        m.numberPending = 0;
        m.PushShownNumber(c.sprite);
        m.SetDamageDigits(60);
        m.CommitShownNumber(1);
        EXPECT_EQ(m.shownCursor, c.transfer ? 0 : 1);
        EXPECT_EQ(m.numberPending, c.transfer ? 0u : 1u);
        EXPECT_EQ((m.state & kStateTransferAct) != 0, c.transfer);
        m.FreeTransferRipple();
        m.state = 0;
        m.transferFlag = 0;
        m.pendingDamage = 0;
        m.effectBits = 0;
    }
}

// Once a number has popped (9 frames: each digit's counter moves on in the
// frame the one before it is above 0, so all four move together), the
// battle's repeated number is added once behind it with the same digits'
// sprite, to be shown from the next frame; at the list's end it is not.
TEST_F(ShownNumberStatePins, TheRepeatedNumberIsAddedOnceTheNumberHasPopped) {
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full);
        MonRole& e = Enemy(0);
        e.shownCursor = full ? uint16_t(kShownNumbers - 1) : 0;
        e.shownDone = e.shownCursor;
        const uint16_t at = e.shownCursor;
        e.PushShownNumber(kHeal);
        e.SetDamageDigits(31);
        e.CommitShownNumber(1);
        const int16_t repeat[4] = {4, 0, 7, 2};
        for (int k = 0; k < 4; ++k) gBattle.repeatDigits[k] = repeat[k];
        e.numberRepeat = 1;
        for (int f = 0; f < 9; ++f) {
            EXPECT_EQ(e.StepShownNumbers(), 0u);
            EXPECT_EQ(e.numberRepeat, 1u) << f;
        }
        EXPECT_EQ(e.shown[at].pop[3], 9);
        EXPECT_EQ(e.StepShownNumbers(), 0u);
        EXPECT_EQ(e.numberRepeat, 0u);
        if (!full) {
            EXPECT_EQ(e.shownCursor, 2);
            EXPECT_EQ(e.shown[1].sprite, kHeal);
            for (int k = 0; k < 4; ++k) EXPECT_EQ(e.shown[1].digit[k], repeat[k]) << k;
            EXPECT_EQ(e.shown[1].age, 0);
            EXPECT_EQ(e.shown[1].pop[0], 0);
        } else {
            EXPECT_EQ(e.shownCursor, kShownNumbers);
        }
        EXPECT_EQ(e.shown[at].age, 2);
        while (e.StepShownNumbers() == 0) {}
        EXPECT_EQ(e.shownCursor, 0);
        EXPECT_EQ(e.shownDone, 0);
        EXPECT_EQ(e.numberPending, 0u);
    }
}

// Taking the last number back, in each state of the cancel window.
TEST_F(ShownNumberStatePins, TakingTheLastNumberBackInEachState) {
    const struct {
        const char* what;
        uint32_t lock;
        int8_t window;
        uint32_t cancelled;
        uint32_t statusDword;
        uint16_t cursor;
        uint32_t result;
        int8_t windowAfter;
        uint32_t cancelledAfter;
        int32_t total;
    } cases[] = {
        {"open", 0, 2, 0, 0x8, 2, 1, -2, 1, 5000 - 1234},
        {"open by one", 0, 1, 0, 0x8, 1, 1, -2, 1, 5000 - 1234},
        {"input locked", 0x800, 2, 0, 0x8, 2, 0, 2, 0, 5000},
        {"no cancel", 0, -1, 0, 0x8, 2, 0, -1, 0, 5000},
        {"already cancelled", 0, 2, 1, 0x8, 2, 1, 2, 1, 5000},
        {"no cancel special", 0, 2, 0, 0, 2, 0, 2, 0, 5000},
        {"closed", 0, 0, 0, 0x8, 2, 0, -1, 0, 5000},
        {"nothing shown", 0, 2, 0, 0x8, 0, 0, -1, 0, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAccumulator();
        SetAccumulatorCap(100000);
        AddToAccumulator(5000);
        gBattle.inputLock = c.lock;
        ManRole& m = Member(0, 0);
        m.shownCursor = c.cursor;
        const int16_t digits[4] = {1, 2, 3, 4};
        for (int k = 0; k < 4; ++k) m.shown[c.cursor > 0 ? c.cursor - 1 : 0].digit[k] = digits[k];
        m.numberWindow = c.window;
        m.numberCancelled = c.cancelled;
        m.statusDword = c.statusDword;
        EXPECT_EQ(m.CancelLastShownNumber(), c.result);
        EXPECT_EQ(m.numberWindow, c.windowAfter);
        EXPECT_EQ(m.numberCancelled, c.cancelledAfter);
        EXPECT_EQ(gAccumTotal, c.total);
        const bool taken = c.total != 5000;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(m.shown[c.cursor > 0 ? c.cursor - 1 : 0].digit[k], taken ? 0 : digits[k]) << k;
        gBattle.inputLock = 0;
    }
    ResetAccumulator();
}

}  // namespace
