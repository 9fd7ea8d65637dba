// A waiting role on screen: the shown numbers as drawn, the wait act it
// chooses, the block banner, the action timer, the fades and the teleport
// halves, asserted through the draw and sound recorders.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/hud/accumulator.h"
#include "base/memory.h"
#include "battle/role/effect_node.h"
#include "battle/role/mon_battle.h"
#include "draw/screenshot.h"
#include "battle/turn/bookkeeping.h"
#include "battle/turn/targeting.h"
#include "battle/manrole/perform_steps.h"
#include "battle/role/mon_record.h"
#include "tests/battle/role/role_screen_fixture.h"
#include "tests/battle/role/scripted_random.h"

namespace {

using RoleScreen = RoleScreenTest;

void Show(Role& r, uint16_t sprite, int16_t amount) {
    r.PushShownNumber(sprite);
    r.SetDamageDigits(amount);
    r.CommitShownNumber(1);
}

// ---- Shown numbers as drawn ----

TEST_F(RoleScreen, AShownNumberDrawsItsDigitsWithoutLeadingZeros) {
    const struct {
        int16_t amount;
        const char* digits;
    } cases[] = {{0, "0"}, {7, "7"}, {40, "40"}, {1005, "1005"}, {-250, "250"}, {9999, "9999"}, {12000, "9999"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        MonRole& e = PlacedEnemy(0, 200, 300);
        e.ResetRoleForBattle();
        e.side = 0;
        e.SetRolePos(200, 300);
        Show(e, 9097, c.amount);
        DrawRecorder drawn;
        e.StepShownNumbers();
        EXPECT_EQ(drawn.Digits(9097), c.digits);
        // The ones always at x + 32; the first frame draws at y - 30, the
        // next raises the first digit by the bounce (12).
        const auto calls = drawn.Of(9097);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().x, 200 + 32);
        EXPECT_EQ(calls.front().y, 300 - 30);
        drawn.Clear();
        e.StepShownNumbers();
        EXPECT_EQ(drawn.Of(9097).front().y, 300 - 30 - 12);
    }
}

// The 36th number of one action is written over the 35th: the list never
// shows more than 35 entries, and the last shown is the newest.
// The number the strike on all enemies shows over an enemy is what that
// enemy lost: the strike that uses up an enemy's last resist-all is
// resisted, takes no life and shows no damage.
TEST_F(RoleScreen, TheStrikeOnAllEnemiesShowsWhatEachEnemyLost) {
    const struct {
        const char* what;
        uint16_t resistHits;  // 0: no resist-all
    } cases[] = {{"plain", 0}, {"the last resist-all", 1}, {"two resist-alls left", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        Acts({{perform::kSkillAct, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}});
        PlacedMember(0, 500, 300);
        MonRole& e = PlacedEnemy(0, 200, 300);
        SetObjByteAt(e.objRecord, mon::kTint, 1);  // class 1: struck, not healed
        if (c.resistHits != 0) {
            e.effectBits |= kEffectResistAll;
            e.resistAllHits = c.resistHits;
        }
        ASSERT_GT(Run([] { return StrikeAllEnemies(0); }, 400), 0);
        const int32_t lost = 300 - int32_t(e.MonLife());
        EXPECT_EQ(lost, c.resistHits == 0 ? 100 : 0);
        DrawRecorder drawn;
        e.StepShownNumbers();
        const std::string digits = drawn.Digits(9097);
        if (lost > 0)
            EXPECT_EQ(digits, std::to_string(lost));
        else
            EXPECT_EQ(digits.find_first_not_of('0'), std::string::npos) << digits;
    }
}

TEST_F(RoleScreen, TheListShowsThirtyFiveNumbersAtMost) {
    MonRole& e = PlacedEnemy(0, 300, 300);
    for (int i = 1; i <= 36; ++i) Show(e, 9097, int16_t(i));
    DrawRecorder drawn;
    e.StepShownNumbers();
    // 34 entries 1..34 and the 35th slot holding 36: 35 ones digits.
    size_t ones = 0;
    for (const DrawCallInfo& c : drawn.Of(9097)) ones += c.x == 300 + 32;
    EXPECT_EQ(ones, 35u);
    EXPECT_EQ(e.shown[34].Amount(), 36);
    const int frames = 1 + Run([&] { return e.StepShownNumbers(); }, 500);
    EXPECT_GT(frames, 1);
    EXPECT_EQ(e.shownCursor, 0);
}

// A cancelled number subtracts once, however often it is cancelled, and it
// shows as 0 afterwards.
TEST_F(RoleScreen, ACancelledNumberIsTakenOffTheTotalOnce) {
    ManRole& m = PlacedMember(0, 500, 300);
    m.statusDword = 0x8;
    SetAccumulatorCap(100000);
    AddToAccumulator(1500);
    Show(m, 9097, 1005);
    EXPECT_EQ(m.CancelLastShownNumber(), 1u);
    EXPECT_EQ(m.CancelLastShownNumber(), 0u);  // the window is spent: nothing more taken
    EXPECT_EQ(gAccumTotal, 495);
    DrawRecorder drawn;
    m.StepShownNumbers();
    EXPECT_EQ(drawn.Digits(9097), "0");
}

// The edges of the list: the entry being prepared (pushed, not committed)
// is not drawn; a cancel after the list emptied takes nothing back and reads
// no entry before the first; the repeat's extra entry with all 35 in use is
// not written past the list; a resist-all counter of 0 ends at the first
// resisted hit.
TEST_F(RoleScreen, TheListsEdgesStayInsideIt) {
    {
        SCOPED_TRACE("prepared");
        MonRole& e = PlacedEnemy(0, 300, 300);
        Show(e, 9097, 12);
        e.PushShownNumber(9097);
        e.SetDamageDigits(777);
        DrawRecorder drawn;
        e.StepShownNumbers();
        EXPECT_EQ(drawn.Digits(9097), "12");
    }
    {
        SCOPED_TRACE("cancel after the list emptied");
        ManRole& m = PlacedMember(0, 500, 300);
        m.statusDword = 0x8;
        SetAccumulatorCap(100000);
        AddToAccumulator(500);
        Show(m, 9097, 120);
        EXPECT_GT(Run([&] { return m.StepShownNumbers(); }, 500), 0);
        ASSERT_EQ(m.shownCursor, 0);
        EXPECT_EQ(m.CancelLastShownNumber(), 0u);
        EXPECT_EQ(gAccumTotal, 500);
    }
    {
        SCOPED_TRACE("repeat with the list full");
        MonRole& e = PlacedEnemy(1, 300, 300);
        for (int i = 1; i <= kShownNumbers; ++i) Show(e, 9097, int16_t(i));
        e.numberRepeat = 1;
        gBattle.repeatDigits[3] = 7;
        EXPECT_GT(Run([&] { return e.StepShownNumbers(); }, 2000), 0);
        EXPECT_EQ(e.shownCursor, 0);
        EXPECT_EQ(e.numberRepeat, 0u);
    }
    {
        SCOPED_TRACE("resist-all counter 0");
        ManRole& m = PlacedMember(1, 500, 300);
        m.effectBits = kEffectResistAll;
        m.resistAllHits = 0;
        m.PushShownNumber(9097);
        m.SetDamageDigits(100);
        EXPECT_EQ(m.effectBits & kEffectResistAll, 0u);
        EXPECT_EQ(m.shown[m.shownCursor].digit[1], 0);
        m.SetDamageDigits(100);  // the next hit shows
        EXPECT_EQ(m.shown[m.shownCursor].digit[1], 1);
    }
}

// ---- The wait act ----

TEST_F(RoleScreen, TheWaitActRulesApplyInOrder) {
    struct Case {
        const char* name;
        void (*set)(Role&);
        uint16_t sprite;
        int32_t act;
    };
    const Case cases[] = {
        {"plain", [](Role&) {}, kRoleSprite, 36},
        {"spirit dawdles", [](Role& r) { r.spiritEvents = 0x1; }, kRoleSprite, 37},
        {"weak pose", [](Role& r) { r.status = kStatusWeakened; }, 250, 36},
        {"low life", [](Role& r) { r.baseStats->gauge[0] = 125; }, kRoleSprite, 37},
        {"timer runs over low life",
         [](Role& r) {
             r.baseStats->gauge[0] = 100;
             r.actionTimerRunning = 1;
         },
         kRoleSprite, 45},
        {"out", [](Role& r) { r.out = 1; }, kRoleSprite, 39},
        {"scripted", [](Role& r) { r.scriptAct = 60; }, kRoleSprite, 60},
        {"acted", [](Role& r) { r.acted = 1; }, kRoleSprite, 44},
        {"acted with a cast act", [](Role& r) { r.acted = 1; r.actParam = 47; }, kRoleSprite, 47},
        {"acted, flag 0x20", [](Role& r) { r.acted = 1; r.actionFlags = 0x20; }, kRoleSprite, 52},
        {"acted, flag 0x08", [](Role& r) { r.acted = 1; r.actionFlags = 0x08; }, kRoleSprite, 49},
        {"acted, flag 0x02: nothing", [](Role& r) { r.acted = 1; r.actionFlags = 0x02; }, kRoleSprite, 0},
        {"acted, timer still running", [](Role& r) { r.acted = 1; r.actionTimerRunning = 1; }, kRoleSprite, 45},
        {"wait state 2 over all", [](Role& r) { r.scriptAct = 60; r.waitState = 2; }, kRoleSprite, 56},
        {"wait state 4", [](Role& r) { r.waitState = 4; }, kRoleSprite, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gManRoles[0].ResetRoleForBattle();
        ManRole& m = PlacedMember(0, 500, 300);
        c.set(m);
        uint16_t sprite = 0;
        int32_t act = -1;
        m.ChooseWaitAct(&sprite, &act);
        EXPECT_EQ(sprite, c.sprite);
        EXPECT_EQ(act, c.act);
    }
}

// An action with flag 0x02 asks for no wait pose once it has acted: the
// wait draw draws nothing and empties the wait act; a spare-flag role is
// put at (320, 310) and a guard drops its target flag.
TEST_F(RoleScreen, AnActionWithoutAWaitPoseDrawsNothingAndPlacesItsRole) {
    const struct {
        const char* what;
        bool spare, guard;
        int16_t x, y;  // where the role stands after the draw
    } cases[] = {{"member", false, false, 500, 300}, {"spare", true, false, 320, 310}, {"guard", false, true, 500, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ManRole& m = PlacedMember(0, 500, 300);
        m.DrawRoleWait(0);
        if (c.spare || c.guard) m.member = 0;
        m.spareFlag = c.spare ? 1 : 0;
        m.guard = c.guard ? 1 : 0;
        m.SetRoleTargetFlag(1);
        m.acted = 1;
        m.actionFlags = 0x02;
        DrawRecorder drawn;
        m.DrawRoleWait(0);
        EXPECT_EQ(drawn.Count(1), 0u);
        EXPECT_TRUE(m.acts[kActWait].Empty());
        int16_t x = 0, y = 0;
        m.GetRolePos(&x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(m.targetFlag, c.guard ? 0u : 1u);
    }
}

// The result pages pose a member through its wait state (SetRoleWaitState):
// 1 the victory, 2 the level-up, 4 a new technique or treasure; its wait
// draw then plays act 51, 56 or 55 where it stands (each with a hot spot of
// its own here), and the next battle's reset brings back act 36.
TEST_F(RoleScreen, AMembersResultPoseIsDrawnInItsWaitAct) {
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"},
          {51, "SD 0 XY 6 40 RF 1 PA 1 ED OV"},
          {55, "SD 0 XY 8 40 RF 1 PA 1 ED OV"},
          {56, "SD 0 XY 10 40 RF 1 PA 1 ED OV"}});
    const struct {
        uint16_t state;
        int32_t hotX;  // 6 act 51, 10 act 56, 8 act 55
    } cases[] = {{1, 6}, {2, 10}, {4, 8}};
    // The frames of picture 1 drawn, less the shadows.
    const auto Frames = [](const DrawRecorder& d) {
        std::vector<DrawCallInfo> out;
        for (const DrawCallInfo& c : d.Of(1))
            if ((c.flags & 0x3C) != 12) out.push_back(c);
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        ManRole& m = PlacedMember(0, 500, 300);
        m.DrawRoleWait(0);  // its wait act runs, as in the fight
        m.SetRoleWaitState(c.state, 1);
        DrawRecorder drawn;
        m.DrawRoleWait(0);
        ASSERT_EQ(Frames(drawn).size(), 1u);
        EXPECT_EQ(Frames(drawn)[0].x, 500 - (kFrameW - c.hotX));
        EXPECT_EQ(Frames(drawn)[0].frame, 1);
        EXPECT_EQ(Boxes(), 0u);
        m.ResetRoleForBattle();
        PlacedMember(0, 500, 300);
        drawn.Clear();
        m.DrawRoleWait(0);
        ASSERT_EQ(Frames(drawn).size(), 1u);
        EXPECT_EQ(Frames(drawn)[0].x, 500 - (kFrameW - kHotX));
        EXPECT_EQ(Frames(drawn)[0].frame, 0);
    }
}

// The waiting role: its shadow (a third of its height, standing on its point),
// then its frame at its point less the hot spot, mirrored on the party side.
TEST_F(RoleScreen, AWaitingRoleDrawsItsShadowThenItsFrame) {
    ManRole& m = PlacedMember(0, 500, 300);
    MonRole& e = PlacedEnemy(0, 100, 280);
    DrawRecorder drawn;
    m.DrawRoleWait(0);
    e.DrawRoleWait(0);
    const auto calls = drawn.Of(1);
    ASSERT_EQ(calls.size(), 4u);
    // Party: mirrored, the hot spot measured from the right edge.
    EXPECT_EQ(calls[0].flags & 0x3C, 12u);
    EXPECT_EQ(calls[0].y, 300 - kHotY + kShadowDrop);
    EXPECT_EQ(calls[0].tintRed, -6);
    EXPECT_EQ(calls[1].x, 500 - (kFrameW - kHotX));
    EXPECT_EQ(calls[1].y, 300 - kHotY);
    EXPECT_EQ(calls[1].flags & kFlagMirror, kFlagMirror);
    // Enemy: not mirrored.
    EXPECT_EQ(calls[3].x, 100 - kHotX);
    EXPECT_EQ(calls[3].flags & kFlagMirror, 0u);
    EXPECT_EQ(Pixel(500 - (kFrameW - kHotX) + 1, 300 - 2), kScreenRed);
    EXPECT_EQ(m.picture, GetTswPicture(1, 0));
}

// The shadow is the frame squashed to a third of its height, its top a
// third of the frame's height above the role's point, and leaning by a
// quarter of its height: its top row stands 10 pixels to the right of its
// foot. Its foot lies on the point, under the feet; the lean shows beside
// the frame, darkening the ground there.
TEST_F(RoleScreen, AWaitingRolesShadowLeansOutBesideItsFrame) {
    MonRole& e = PlacedEnemy(0, 100, 280);  // the frame covers x 96..115, y 240..279
    e.DrawRoleWait(0);
    // The shadow's rows are 268..280 (13 rows under y 267), the last on the point.
    EXPECT_EQ(Pixel(123, 268), 0) << "the top row, leaning out by about 10";
    EXPECT_EQ(Pixel(126, 268), kScreenGround);
    EXPECT_EQ(Pixel(100, 280), 0) << "the foot lies on the point, under the feet";
    EXPECT_EQ(Pixel(117, 279), kScreenGround) << "the foot stays under the frame";
    EXPECT_EQ(Pixel(100, 281), kScreenGround) << "nothing below the point";
    EXPECT_EQ(Pixel(118, 267), kScreenGround) << "nothing above the shadow";
}

// A wait act that cannot be played is reported once, not every frame.
TEST_F(RoleScreen, AMissingWaitActIsReportedOnce) {
    MonRole& e = PlacedEnemy(0, 100, 280);
    e.scriptAct = 90;  // no such act
    for (int frame = 0; frame < 20; ++frame) e.DrawRoleWait(0);
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(HeadlessMessageBoxes()[0].caption, "Wait Act");
}

// ---- Hit reactions ----

std::vector<int32_t> PlainXs(const DrawRecorder& d) {
    std::vector<int32_t> xs;
    for (const DrawCallInfo& c : d.Of(1))
        if ((c.flags & 0x3C) == 0) xs.push_back(c.x);
    return xs;
}

// A hit knocks the role back from its striker (an enemy to the left, a
// member to the right) by 50 less the dodge table: 30, 15, 8, 5, 3, 2, 1, 1
// pixels, then from the ninth step to the end of its act it stands in its
// own place, where its wait frame stands, so the wait frame that follows does
// not jump. The hurt mark is then cleared.
TEST_F(RoleScreen, AHitKnocksTheRoleBackAndItSettlesIntoItsPlace) {
    std::string hurt = "SD 0 XY 4 40 RF 1";
    for (int f = 0; f < 11; ++f) hurt += " PA 0 ED";
    hurt += " PA 0 O2";
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}, {38, hurt.c_str()}});
    const int back[12] = {30, 15, 8, 5, 3, 2, 1, 1, 0, 0, 0, 0};
    for (bool enemy : {true, false}) {
        SCOPED_TRACE(enemy ? "enemy" : "member");
        Role& r = enemy ? static_cast<Role&>(PlacedEnemy(0, 200, 300)) : PlacedMember(0, 400, 300);
        DrawRecorder drawn;
        r.DrawRoleWait(0);
        ASSERT_EQ(PlainXs(drawn).size(), 1u);
        const int32_t place = PlainXs(drawn).back();
        r.state |= kStateHurt;
        drawn.Clear();
        for (int frame = 0; frame < 13; ++frame) r.DrawRoleWait(0);
        std::vector<int32_t> expected;
        for (int k : back) expected.push_back(enemy ? place - k : place + k);
        expected.push_back(place);
        EXPECT_EQ(PlainXs(drawn), expected);
        EXPECT_EQ(r.IsHurtMarked(), 0u);
        EXPECT_TRUE(r.acts[kActSecond].Empty());
    }
}

// A member that chose to defend (turned over) takes the hit it reacts to
// softened, in its guard pose (act 43); the end of that reaction ends its
// defending, so the enemy's next hit lands whole. With every roll 0 an attack
// of 198 is 200 before the defence roll, which takes 10 per cent off.
TEST_F(RoleScreen, ADefendingMemberSoftensOnlyTheHitItReactsTo) {
    // The wait acts (36, and 37 once life is down to a quarter) and the
    // recoil (38) in frame 0, the guard pose in frame 1.
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"},
          {37, "SD 0 XY 4 40 RF 1 PA 0 ED OV"},
          {38, "SD 0 XY 4 40 RF 1 PA 0 ED PA 0 ED PA 0 O2"},
          {43, "SD 0 XY 4 40 RF 1 PA 1 ED PA 1 ED PA 1 O2"}});
    MonRole& e = PlacedEnemy(0, 200, 300);
    e.command = 1;
    e.skillAmount = 198;
    ManRole& m = PlacedMember(0, 400, 300);
    m.SetRoleTurnOver();
    const auto life = [&m] {
        int32_t cur = 0, max = 0;
        m.GetRoleLife(&cur, &max);
        return cur;
    };
    std::vector<int32_t> lives;
    std::vector<size_t> guardFrames;
    for (int hit = 0; hit < 2; ++hit) {
        SCOPED_TRACE(hit);
        ScriptRandom({});
        const int16_t amount = e.ResolveMonRoleAction(&m);
        m.SetHurtMark();
        m.DamageRole(amount, 0, 0);
        lives.push_back(life());
        // The reaction plays out on screen: frame 1 of the picture is the
        // guard pose's.
        DrawRecorder drawn;
        for (int frame = 0; frame < 20 && m.IsHurtMarked() == 1; ++frame) m.DrawRoleWait(0);
        ASSERT_EQ(m.IsHurtMarked(), 0u);
        size_t guard = 0;
        for (const DrawCallInfo& c : drawn.Of(1))
            if (c.frame == 1 && (c.flags & 0x3C) == 0) ++guard;
        guardFrames.push_back(guard);
    }
    EXPECT_EQ(lives, (std::vector<int32_t>{500 - 180, 500 - 180 - 200}));
    EXPECT_GT(guardFrames[0], 0u);
    EXPECT_EQ(guardFrames[1], 0u);
    EXPECT_EQ(Boxes(), 0u);
}

// Once the hold timer is done the recoil plays the wait act (36, which
// loops here) instead of the hurt act (38, three frames): the role keeps
// settling back along the dodge table and stays hurt past the third frame.
TEST_F(RoleScreen, ARecoilAfterTheHoldTimerPlaysTheWaitAct) {
    MonRole& e = PlacedEnemy(0, 200, 300);
    e.state |= kStateHurt;
    e.holdTimerDone = 1;
    DrawRecorder drawn;
    for (int frame = 0; frame < 5; ++frame) e.DrawRoleWait(0);
    EXPECT_EQ(PlainXs(drawn), (std::vector<int32_t>{200 - 30 - kHotX, 200 - 15 - kHotX, 200 - 8 - kHotX,
                                                    200 - 5 - kHotX, 200 - 3 - kHotX}));
    std::vector<int> frames;
    for (const DrawCallInfo& c : drawn.Of(1))
        if ((c.flags & 0x3C) == 0) frames.push_back(c.frame);
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 0, 0, 1}));
    EXPECT_EQ(e.IsHurtMarked(), 1u);
}

// A recoil whose act never ends (it loops) still ends after 90 frames, its
// dodge and weak-pose tables read inside their bounds every frame (the
// sanitizer run checks), with the weak pose's second copy drawn each frame,
// lit by 15 and moved from the frame by the weak table {14, 14, -24, 10, 10,
// -8, -8, 6, 6, -4} by step.
TEST_F(RoleScreen, ALoopingRecoilEndsAndKeepsToItsTables) {
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}, {58, "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 ED OV"}});
    MonRole& e = PlacedEnemy(0, 200, 300);
    e.weakened = 1;
    e.state |= kStateHurt;
    std::vector<int32_t> shakes;
    const int frames = Run([&] {
        DrawRecorder drawn;
        e.DrawRoleWait(0);
        const DrawCallInfo* weak = nullptr;
        const DrawCallInfo* plain = nullptr;
        for (const DrawCallInfo& c : drawn.calls) {
            if (c.number != 1) continue;
            if ((c.flags & 0x3C) == 16 && c.tintRed == 15) weak = &c;
            if ((c.flags & 0x3C) == 0) plain = &c;
        }
        EXPECT_NE(weak, nullptr);
        if (weak != nullptr && plain != nullptr) shakes.push_back(weak->x - plain->x);
        return e.IsHurtMarked() == 0 ? 1 : 0;
    }, 500);
    EXPECT_EQ(frames, 90);
    ASSERT_EQ(shakes.size(), 90u);
    const int32_t table[10] = {14, 14, -24, 10, 10, -8, -8, 6, 6, -4};
    for (size_t k = 0; k < shakes.size(); ++k) EXPECT_EQ(shakes[k], table[k % 10]) << k;
    EXPECT_TRUE(e.acts[kActSecond].Empty());
}

// The appearing half whose fade act cannot be set shows "Fade Act" once and
// ends, rather than boxing every frame.
TEST_F(RoleScreen, AnAppearingHalfWithoutItsActIsReportedOnceAndEnds) {
    MonRole& e = PlacedEnemy(0, 200, 300);
    ManRole& m = PlacedMember(0, 500, 300);
    e.spriteSet = 9;  // no such sprite set
    e.appearCounter = 1;
    const size_t boxes = Boxes();
    EXPECT_EQ(e.RoleAppear(&m), 1u);
    EXPECT_EQ(Boxes(), boxes + 1);
    EXPECT_EQ(e.RoleAppear(&m), 1u);
    EXPECT_EQ(Boxes(), boxes + 1);
}

// A blocked hit slides the party role back 8 pixels a step for six steps
// with sound 5 panned to its side, and ends once the banner has gone.
TEST_F(RoleScreen, ABlockedHitSlidesBackAndEndsAfterTheBanner) {
    ManRole& m = PlacedMember(0, 500, 300);
    m.state |= kStateBlocking;
    m.status |= kStatusBanner;
    SoundRecorder heard;
    DrawRecorder drawn;
    int frames = 0;
    while ((m.state & kStateBlocking) && frames < 200) {
        m.DrawRoleWait(0);
        ++frames;
    }
    EXPECT_GE(frames, 16);  // not before the banner's 16 frames
    EXPECT_LE(frames, 90);
    ASSERT_EQ(heard.Count(5), 1);
    EXPECT_EQ(heard.Last(5)->pan, 48);
    const std::vector<int32_t> xs = PlainXs(drawn);
    ASSERT_GE(xs.size(), 7u);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(xs[size_t(k)], 500 + 8 * std::min(k + 1, 6) - (kFrameW - kHotX)) << k;
    EXPECT_EQ(m.acting, 0u);
    EXPECT_EQ(m.status & kStatusBanner, 0);
    EXPECT_TRUE(m.acts[kActSecond].Empty());  // its act ends with it
}

// The blocked slide itself reports its end: 0 while it slides, while the
// banner shows and while its after-images fade (from 15 by 2: eight frames
// from the first copy), 1 on the frame all are over; its block is emptied.
TEST_F(RoleScreen, TheBlockedSlideReportsItsEnd) {
    for (bool banner : {false, true}) {
        SCOPED_TRACE(banner);
        ResetBattleServices();
        ManRole& m = PlacedMember(0, 500, 300);
        m.state |= kStateBlocking;
        if (banner) m.status |= kStatusBanner;
        std::vector<uint32_t> done;
        for (int k = 0; k < 40 && (done.empty() || done.back() == 0); ++k) {
            if (banner) m.DrawStatusBanner();
            m.DrawAfterImages();
            done.push_back(m.PlayHurtAct());
        }
        // Without the banner: the sixth copy (frame 6) fades out on frame 14.
        EXPECT_EQ(done.size(), banner ? 16u : 14u);
        EXPECT_EQ(std::count(done.begin(), done.end(), 1u), 1);
        EXPECT_EQ(m.state & kStateBlocking, 0u);
        EXPECT_EQ(m.acting, 0u);
        EXPECT_TRUE(m.acts[kActSecond].Empty());
    }
}

// ---- The block banner ----

// The block banner: its four frames at x - 20, x - 2, x + 10 and x + 26,
// y - 20, bounce by the table {0, 12, 18, 12, 8, 4, 0, 2, 0} while they
// pop (all four counters move together once the first is above 0), then
// rise by 4 a frame tinting the ground in their shape by -age (mode 16),
// and at age 24 the banner ends.
TEST_F(RoleScreen, TheBlockBannerPopsRisesAndEnds) {
    constexpr uint16_t kWhite = 0x7FFF;
    MonRole& e = PlacedEnemy(0, 200, 300);
    e.status = kStatusBanner;
    e.scriptAct = 60;
    e.blend[0] = e.blend[1] = 5;
    const int xs[4] = {-20, -2, 10, 26};
    const int bounce[9] = {0, 12, 18, 12, 8, 4, 0, 2, 0};
    int calls = 0;
    for (uint32_t done = 0; done == 0 && calls < 40;) {
        SCOPED_TRACE(calls);
        Fill(kWhite);
        DrawRecorder drawn;
        done = e.DrawStatusBanner();
        const auto frames = drawn.Of(9072);
        if (done == 1) {
            EXPECT_TRUE(frames.empty());
            break;
        }
        ASSERT_EQ(frames.size(), 4u);
        const bool popping = calls < 9;
        const int age = popping ? 0 : 4 * (calls - 9);
        const int y = 300 - 20 - (popping ? bounce[calls] : age);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(frames[size_t(k)].frame, k);
            EXPECT_EQ(frames[size_t(k)].x, 200 + xs[k]);
            EXPECT_EQ(frames[size_t(k)].y, y);
            EXPECT_EQ(frames[size_t(k)].flags & kModeBits, popping ? 0u : 16u);
            EXPECT_EQ(frames[size_t(k)].tintRed, -age);
            // The frame (12 x 8) on screen: its own colour while it pops,
            // the white ground darkened by the age as it rises.
            const uint16_t want = popping ? uint16_t(0x0200 + k) : uint16_t((31 - age) * 0x421);
            EXPECT_EQ(Pixel(200 + xs[k] + 5, y + 4), want) << k;
        }
        ++calls;
    }
    EXPECT_EQ(calls, 15);  // 9 frames of popping, 6 of rising, then the end
    EXPECT_EQ(e.status & kStatusBanner, 0);
    EXPECT_EQ(e.scriptAct, 0);
    EXPECT_EQ(e.blend[0], 0);  // its two drawing words end with it
    EXPECT_EQ(e.blend[1], 0);
    DrawRecorder after;
    EXPECT_EQ(e.DrawStatusBanner(), 0u);  // nothing without the status bit
    EXPECT_TRUE(after.calls.empty());
}

// The guard's life bar: frame 0 of pack 9069 48 pixels wide, centred on the
// guard's point 8 rows above its frame, and frame 1 over it cut to the life
// left (GetRoleLifeBar of 48).
TEST_F(RoleScreen, TheGuardsLifeBarShowsTheLifeLeft) {
    const struct {
        int16_t life;
        int fill;
    } cases[] = {{500, 48}, {250, 24}, {1, 0}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.life);
        ManRole& g = PlacedMember(1, 400, 300);
        g.member = 0;
        g.guard = 1;
        g.baseStats->gauge[0] = c.life;  // of 500
        ASSERT_EQ(g.GetRoleLifeBar(48), c.fill);
        Fill(kScreenGround);
        g.DrawRoleWait(0);
        // The frame lies at (384, 260): the bar from x 376, row 252.
        for (int x = 376; x < 376 + 48; ++x) {
            SCOPED_TRACE(x);
            EXPECT_EQ(Pixel(x, 253), x < 376 + c.fill ? 0x0300 : 0x0010);
        }
        EXPECT_EQ(Pixel(375, 253), kScreenGround);
        EXPECT_EQ(Pixel(424, 253), kScreenGround);
        EXPECT_EQ(Pixel(400, 251), kScreenGround);
        EXPECT_EQ(Pixel(400, 256), kScreenGround);
    }
}

// ---- The action timer ----

TEST_F(RoleScreen, TheActionTimerRunsOutWithoutWrapping) {
    const struct {
        uint16_t rate;
        int calls;
    } cases[] = {{1000, 3}, {2400, 1}, {3000, 1}, {65535, 1}, {7, 343}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        MonRole& e = PlacedEnemy(0, 200, 300);
        e.action.word24 = c.rate;
        e.StartActionTimer();
        EXPECT_EQ(Run([&] { return e.StepActionTimer(); }), c.calls);
        EXPECT_EQ(e.actionTimer, 0);
        EXPECT_EQ(e.actionTimerRunning, 0);
    }
    MonRole& e = PlacedEnemy(0, 200, 300);
    e.action.word24 = 0;
    e.actionTimerRunning = 1;
    EXPECT_EQ(e.StepActionTimer(), 1u);  // no rate: done at once
    EXPECT_EQ(e.actionTimerRunning, 0);  // and no longer running (no charging pose left)
    e.action.word24 = 10;
    e.StartActionTimer();
    e.commandChosen = 1;
    EXPECT_EQ(e.StepActionTimer(), 0u);
    EXPECT_EQ(e.actionTimer, 2400);
}

// ---- Fades and the teleport halves ----

// A fade-out ends from an odd level too, and then holds at the bottom: the
// role stays faded out (another call draws nothing and reports the end).
TEST_F(RoleScreen, AFadeOutEndsFromAnOddLevel) {
    MonRole& e = PlacedEnemy(0, 200, 300);
    e.DrawRoleWait(0);
    for (int start : {0, -1, -31}) {
        SCOPED_TRACE(start);
        e.fadeLevel = start;
        const int frames = Run([&] { return e.FadeOutRoleFrame(0); }, 100);
        EXPECT_EQ(frames, (start + 32 + 1) / 2);
        EXPECT_EQ(e.fadeLevel, -32);
        DrawRecorder drawn;
        EXPECT_EQ(e.FadeOutRoleFrame(0), 1u);
        EXPECT_TRUE(drawn.calls.empty());
    }
}

// The fade-in tints the ground in the frame's shape by its level (mode 16,
// the frame itself not drawn), from -32 up by one a frame: a figure of the
// darkened ground that lightens until the level reaches 0 and the fade ends.
TEST_F(RoleScreen, AFadeInRisesFromMinusThirtyTwoAndClearsItsStatus) {
    constexpr uint16_t kGrey = 0x4210;  // (16, 16, 16)
    MonRole& e = PlacedEnemy(0, 200, 300);
    e.DrawRoleWait(0);
    e.SetRoleStatusBits(kStatusFadingIn);
    // The frame lies at (196, 260), 20 x 40.
    std::vector<int> inside;
    int calls = 0;
    for (uint32_t done = 0; done == 0 && calls < 100; ++calls) {
        Fill(kGrey);
        done = e.FadeInRoleFrame();
        const uint16_t p = Pixel(205, 280);
        EXPECT_EQ(p >> 10, p & 31) << calls;  // grey, never the frame's red
        EXPECT_EQ((p >> 5) & 31, p & 31) << calls;
        inside.push_back(p & 31);
        EXPECT_EQ(Pixel(195, 280), kGrey) << calls;  // nothing beside the shape
        EXPECT_EQ(Pixel(216, 280), kGrey) << calls;
    }
    EXPECT_EQ(calls, 32);
    EXPECT_EQ(e.status & kStatusFadingIn, 0);
    EXPECT_EQ(e.fadeInLevel, 1);
    std::vector<int> want(17, 0);  // levels -32 .. -16 take the grey to black
    for (int v = 1; v <= 15; ++v) want.push_back(v);
    EXPECT_EQ(inside, want);
}

// The first member falls and the spirit leaves the fight with it (status
// 0x5008): it fades out, the ground in its shape darkened by the level (0,
// -2, ... -30) over its full shadow, and then nothing of it (not its
// shadow) is drawn for as long as it stays off the field. The turn's
// clean-up that takes the status off brings it back whole.
TEST_F(RoleScreen, TheSpiritFadesAwayWhenItsBearerFallsAndStaysAway) {
    constexpr uint16_t kGrey = 0x4210;  // (16, 16, 16)
    constexpr int16_t kX = 450, kY = 200;
    PlacedMember(0, 520, 300);
    ManRole& g = PlacedMember(1, kX, kY);
    g.member = 0;
    g.spirit = 1;
    gBattleStart.spiritFlags = 1 | (1u << 16);
    g.DrawRoleWait(0);
    gManRoles[0].DamageRole(30000, 0, 0);
    BookDefeat(0, 1);
    ASSERT_TRUE(g.status & kStatusTargeted) << "off the field with its bearer";
    // A row of the frame above its shadow, and a row of the shadow (the
    // frame is 20 wide, its point 4 from one edge: the point's column is in
    // it either way round).
    const auto body = [&] { return Pixel(kX, kY - 35); };
    const auto shadow = [&] { return Pixel(kX, kY - 5); };
    const auto grey = [](int v) { return uint16_t(v * 0x421); };

    DrawRecorder drawn;
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE(frame);
        Fill(kGrey);
        drawn.Clear();
        g.DrawRoleWait(0);
        if (frame < 16) {
            const int level = -2 * frame;
            EXPECT_EQ(body(), grey(std::max(0, 16 + level))) << std::hex << body();
            EXPECT_EQ(shadow(), grey(std::max(0, 16 - 6 + level))) << std::hex << shadow();
            continue;
        }
        EXPECT_TRUE(drawn.Of(kRoleSprite).empty());
        EXPECT_EQ(body(), kGrey);
        EXPECT_EQ(shadow(), kGrey);
    }
    EXPECT_TRUE(g.IsRoleTargeted()) << "still off the field";

    g.ClearRoleStatusBits(0x4000 | 0x8 | 0x1000);
    Fill(kGrey);
    g.DrawRoleWait(0);
    EXPECT_TRUE(body() == kScreenRed || body() == kScreenGreen) << std::hex << body();
    gBattleStart.spiritFlags = 0;
}

// The appearing half: an enemy grows by its act-number slot a frame. A slot
// of 0 used to never appear, and 4 (1, 5, 9, 13, 17) never met "15".
TEST_F(RoleScreen, AnEnemyAppearsWhateverItsStep) {
    const struct {
        uint16_t step;
        int frames;
    } cases[] = {{1, 14}, {0, 14}, {4, 4}, {20, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        MonRole& e = PlacedEnemy(0, 100, 280);
        ManRole& m = PlacedMember(0, 500, 300);
        e.appearCounter = 1;
        e.SetRoleActNumberSlot(c.step);
        EXPECT_EQ(Run([&] { return e.RoleAppear(&m); }, 100), c.frames);
        EXPECT_TRUE(e.acts[kActFade].Empty());
        EXPECT_EQ(e.RoleAppear(&m), 1u);  // stays appeared
    }
}

TEST_F(RoleScreen, TheVanishingHalfPlaysItsSoundOnceAndEnds) {
    ManRole& m = PlacedMember(0, 500, 300);
    SoundRecorder heard;
    DrawRecorder drawn;
    EXPECT_EQ(Run([&] { return m.RoleVanish(); }, 100), 15);
    ASSERT_EQ(heard.Count(667), 1);
    EXPECT_EQ(heard.Last(667)->pan, 48);  // the party side: 48 right
    EXPECT_EQ(heard.Last(667)->volume, int(gSfxVolume));
    EXPECT_EQ(drawn.Count(1), 15u);
    EXPECT_EQ(m.RoleVanish(), 1u);
}

// The appearing half stands beside its target, on its own side of it (48
// pixels), and the role strikes from there; with action flag bit 18 it
// stands on the fixed point instead: (420, 280) for an enemy, (240, 300)
// for a party role. An enemy is drawn see-through by its counter, a party
// role plainly and mirrored.
TEST_F(RoleScreen, TheAppearingHalfStandsBesideItsTargetOrOnTheFixedPoint) {
    const struct {
        const char* what;
        bool enemy, fixed;
        int32_t x, y;
    } cases[] = {
        {"enemy", true, false, 500 - 48, 300},
        {"enemy, flag 18", true, true, 420, 280},
        {"member", false, false, 100 + 48, 280},
        {"member, flag 18", false, true, 240, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ManRole& m = PlacedMember(0, 500, 300);
        MonRole& e = PlacedEnemy(0, 100, 280);
        Role& r = c.enemy ? static_cast<Role&>(e) : m;
        Role& target = c.enemy ? static_cast<Role&>(m) : e;
        r.appearCounter = 1;
        if (c.fixed) r.action.flags |= 1u << 18;
        DrawRecorder drawn;
        EXPECT_EQ(r.RoleAppear(&target), 0u);
        EXPECT_EQ(r.player.targetX, c.x);
        EXPECT_EQ(r.player.targetY, c.y);
        ASSERT_EQ(drawn.Count(1), 1u);
        const DrawCallInfo d = drawn.Of(1)[0];
        EXPECT_EQ(d.x, c.enemy ? c.x - kHotX : c.x - (kFrameW - kHotX));
        EXPECT_EQ(d.y, c.y - kHotY);
        EXPECT_EQ(d.flags & 0x3C, c.enemy ? 20u : 0u);
        if (c.enemy) EXPECT_EQ(d.alpha, 1);
    }
}

// Act flags 0x4 or 0x10 end either half of a teleport at once, drawing
// nothing: the vanish with its counter at 0, the appearing with its counter
// past the end (16); the other act-flag words and other bits do not.
TEST_F(RoleScreen, ActFlagsFourOrSixteenEndATeleportHalfAtOnce) {
    const struct {
        int word;
        uint32_t bits;
        bool ends;
    } cases[] = {{0, 0x4, true},   {0, 0x10, true},  {0, 0x1, false},
                 {0, 0x2, false},  {0, 0x8, false},  {0, 0x20, false},
                 {1, 0x14, false}, {2, 0x14, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "word " << c.word << " bits " << c.bits);
        ManRole& m = PlacedMember(0, 500, 300);
        MonRole& e = PlacedEnemy(0, 100, 280);
        for (Role* r : {static_cast<Role*>(&m), static_cast<Role*>(&e)}) {
            r->fadeCounter = 15;
            r->appearCounter = 1;
            for (uint32_t& f : r->actFlags) f = 0;
            r->actFlags[c.word] = c.bits;
        }
        DrawRecorder drawn;
        EXPECT_EQ(e.RoleVanish(), c.ends ? 1u : 0u);
        EXPECT_EQ(e.fadeCounter, c.ends ? 0 : 14);
        EXPECT_EQ(m.RoleAppear(&e), c.ends ? 1u : 0u);
        EXPECT_EQ(m.appearCounter, c.ends ? 16 : 2);
        EXPECT_EQ(drawn.Count(1), c.ends ? 0u : 2u);
        for (Role* r : {static_cast<Role*>(&m), static_cast<Role*>(&e)}) {
            for (uint32_t& f : r->actFlags) f = 0;
            r->acts[kActFade].Clear();
            r->player.bodyDrawn = 0;
        }
    }
}

// The waiting role's sounds: its wait act's sound pans 48 left while the
// frame's left edge lies below x 320 and 48 right from there (an enemy's
// frame lies 4 left of its point, a member's mirrored one 16); the hit
// recoil's act sound and the vanish's sound 667 pan by the side instead, 48
// right for the party and 48 left for an enemy, wherever the role stands.
TEST_F(RoleScreen, TheWaitSoundPansByTheHalfAndTheRecoilsBySide) {
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 WV 77 ED PA 0 ED OV"}, {38, "SD 0 XY 4 40 RF 1 PA 0 WV 78 ED PA 1 ED O2"}});
    const struct {
        const char* what;
        bool enemy;
        int16_t x;
        int waitPan, sidePan;
    } cases[] = {
        {"enemy, edge at 319", true, 323, -48, -48},   {"enemy, edge at 320", true, 324, 48, -48},
        {"member, edge at 319", false, 335, -48, 48},  {"member, edge at 320", false, 336, 48, 48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ManRole& m = PlacedMember(0, c.x, 300);
        MonRole& e = PlacedEnemy(0, c.x, 300);
        Role& r = c.enemy ? static_cast<Role&>(e) : m;
        SoundRecorder heard;
        r.DrawRoleWait(0);
        ASSERT_EQ(heard.Count(77), 1);
        EXPECT_EQ(heard.Last(77)->pan, c.waitPan);
        r.SetHurtMark();
        r.DrawRoleWait(0);
        ASSERT_EQ(heard.Count(78), 1);
        EXPECT_EQ(heard.Last(78)->pan, c.sidePan);
        r.fadeCounter = 15;
        r.RoleVanish();
        ASSERT_EQ(heard.Count(667), 1);
        EXPECT_EQ(heard.Last(667)->pan, c.sidePan);
    }
}

// Of the role's effects, the first whose overlay act is set plays it over
// the role at its point (less the act's hot spot), mirrored on the party
// side; an effect without one is passed over, and later ones wait.
TEST_F(RoleScreen, TheFirstEffectWithAnOverlayActPlaysIt) {
    for (bool party : {false, true}) {
        SCOPED_TRACE(party);
        ResetBattleServices();
        ManRole& m = PlacedMember(0, 200, 300);
        MonRole& e = PlacedEnemy(0, 200, 300);
        Role& r = party ? static_cast<Role&>(m) : e;
        EffectNode* nodes[3];
        for (EffectNode*& n : nodes) n = static_cast<EffectNode*>(AllocZero(sizeof(EffectNode)));
        nodes[0]->next = nodes[1];
        nodes[1]->next = nodes[2];
        nodes[1]->overlay.act = kRoleSprite;
        nodes[1]->overlay.qq = 38;  // frame 0 first
        nodes[2]->overlay.act = kRoleSprite;
        nodes[2]->overlay.qq = 37;  // frame 1
        r.effects = nodes[0];
        DrawRecorder drawn;
        r.DrawRoleEffectOverlays(200, 300);
        ASSERT_EQ(drawn.Count(1), 1u);
        EXPECT_EQ(drawn.Of(1)[0].frame, 0);
        EXPECT_EQ(drawn.Of(1)[0].x, 200 - kHotX);
        EXPECT_EQ(drawn.Of(1)[0].y, 300 - kHotY);
        EXPECT_EQ(drawn.Of(1)[0].flags & kFlagMirror, party ? kFlagMirror : 0u);
        r.FreeRoleEffects();
    }
}

// ---- Tints and the aura ----

// The pulse rises a step a frame from 2 to 24, falls back to 0 and starts
// again; it lights two channels. The status tint is the same pulse on red
// only, for a role whose trigger fired, and not while the trigger shows.
TEST_F(RoleScreen, ThePulseAndTheStatusTintRiseAndFall) {
    MonRole& e = PlacedEnemy(0, 200, 300);
    e.DrawRoleWait(0);
    DrawRecorder drawn;
    std::vector<int32_t> reds;
    for (int k = 0; k < 50; ++k) {
        drawn.Clear();
        ASSERT_EQ(e.StepPulse(), 1u);
        ASSERT_EQ(drawn.calls.size(), 1u);
        EXPECT_EQ(drawn.calls[0].tintGreen, drawn.calls[0].tintRed);
        EXPECT_EQ(drawn.calls[0].tintBlue, 0);
        reds.push_back(drawn.calls[0].tintRed);
    }
    // 2 up to 24 a step a frame, 24 down to 0, then from 2 again.
    std::vector<int32_t> cycle;
    for (int v = 2; v < 24; ++v) cycle.push_back(v);
    for (int v = 24; v >= 0; --v) cycle.push_back(v);
    for (int v = 2; cycle.size() < 50; ++v) cycle.push_back(v);
    EXPECT_EQ(reds, cycle);

    EXPECT_EQ(e.StepStatusTint(), 0u);  // the trigger has not fired
    e.state |= kStateTriggerFired;
    gMonBattle.triggerDisplay = 1;
    EXPECT_EQ(e.StepStatusTint(), 0u);
    gMonBattle.triggerDisplay = 0;
    drawn.Clear();
    EXPECT_EQ(e.StepStatusTint(), 1u);
    ASSERT_EQ(drawn.calls.size(), 1u);
    EXPECT_EQ(drawn.calls[0].tintGreen, 0);
    EXPECT_EQ(drawn.calls[0].tintBlue, 0);
    // Its red follows the same cycle.
    e.pulse[1] = 2;
    e.pulse[2] = 24;
    reds.clear();
    for (int k = 0; k < 50; ++k) {
        drawn.Clear();
        ASSERT_EQ(e.StepStatusTint(), 1u);
        ASSERT_EQ(drawn.calls.size(), 1u);
        reds.push_back(drawn.calls[0].tintRed);
    }
    EXPECT_EQ(reds, cycle);
    e.effectBits = kEffectStone;
    EXPECT_EQ(e.StepStatusTint(), 0u);
}

// The aura of a role turning invisible: 24 frames of a fading copy, then
// the effect bit, the status bits cleared and 0.
TEST_F(RoleScreen, TheAuraEndsInInvisibility) {
    MonRole& e = PlacedEnemy(0, 200, 300);
    e.DrawRoleWait(0);
    e.status |= kStatusInvisible;
    DrawRecorder drawn;
    int frames = 0;
    while (e.DrawRoleAura(0) == 1 && frames < 100) ++frames;
    EXPECT_EQ(frames, 24);
    EXPECT_TRUE(e.effectBits & kEffectInvisible);
    EXPECT_EQ(e.status & kStatusInvisible, 0);
    // Each frame: the scaled copy (-1), then the frame at 15 - n / 2.
    ASSERT_EQ(drawn.Count(1), 48u);
    EXPECT_EQ(drawn.calls[1].tintRed, 15);
    EXPECT_EQ(drawn.calls[47].tintRed, 15 - 23 / 2);
}

// The wait draw shows the aura of status 0x80 (fading out, blend 15 -
// n / 2) or 0x400 (fading in, n / 2) in its modes 0 and 28 only: in any
// other mode the role is drawn plainly.
TEST_F(RoleScreen, TheWaitDrawShowsTheAuraInModesZeroAndTwentyEightOnly) {
    const struct {
        int mode;
        uint16_t status;
        int aura;  // the aura's first blend, -1 for the plain frame
    } cases[] = {{0, kStatusInvisible, 15}, {28, kStatusInvisible, 15}, {0, kStatusRevealed, 0},
                 {28, kStatusRevealed, 0},  {1, kStatusInvisible, -1},  {2, kStatusInvisible, -1},
                 {27, kStatusRevealed, -1}, {29, kStatusInvisible, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " status " << c.status);
        MonRole& e = PlacedEnemy(0, 200, 300);
        e.fadeLevel = 0;
        e.status = c.status;
        DrawRecorder drawn;
        e.DrawRoleWait(c.mode);
        std::vector<uint32_t> modes;
        for (const DrawCallInfo& d : drawn.Of(1)) modes.push_back(d.flags & 0x3C);
        if (c.aura < 0) {
            // The shadow, then the frame itself.
            EXPECT_EQ(modes, (std::vector<uint32_t>{12, 0}));
        } else {
            // The shadow, the aura's scaled copy, then the tinted frame.
            EXPECT_EQ(modes, (std::vector<uint32_t>{12, 12, 16}));
            if (modes.size() == 3) EXPECT_EQ(drawn.Of(1)[2].tintRed, c.aura);
        }
        e.status = 0;
        e.fadeLevel = 0;
    }
}

// ---- A look at the screen ----

// Draws a frame of a battle with a role waiting, a banner and a number and
// writes it as a BMP under the test folder, for a person to look at; the
// test checks the file was written and the frame is where it should be.
TEST_F(RoleScreen, AFrameOfRolesCanBeSavedToLookAt) {
    ManRole& m = PlacedMember(0, 500, 300);
    MonRole& e = PlacedEnemy(0, 140, 280);
    e.status = kStatusBanner;
    Show(e, 9097, 1005);
    for (int frame = 0; frame < 3; ++frame) {
        Fill(kScreenGround);
        m.DrawRoleWait(0);
        e.DrawRoleWait(0);
        e.StepShownNumbers();
    }
    const std::string path = install_ / "roles.bmp";
    ASSERT_EQ(SaveScreenShot(gBackPixels, 640, 480, path.c_str()), 1);
    EXPECT_FALSE(install_.ReadFile("roles.bmp").empty());
    EXPECT_NE(Pixel(140 - kHotX + 2, 280 - 2), kScreenGround);
    if (const char* keep = std::getenv("KYV_KEEP_FRAMES")) SaveScreenShot(gBackPixels, 640, 480, keep);
}

}  // namespace
