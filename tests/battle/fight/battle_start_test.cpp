// The start and the end of a battle, and the frame around the turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/errorbox.h"
#include "base/input.h"
#include "base/random.h"
#include "base/settings.h"
#include "battle/action/action_perform.h"
#include "battle/battle_debug.h"
#include "battle/battle_frame.h"
#include "battle/battle_services.h"
#include "battle/battle_start.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/battle_state.h"
#include "battle/input/battle_input.h"
#include "battle/input/input_state.h"
#include "battle/input/menu_choice.h"
#include "battle/role/mon_record.h"
#include "battle/role/roles.h"
#include "battle/script/fight_script.h"
#include "draw/act_pack.h"
#include "draw/draw_kernel.h"
#include "draw/pixel_format.h"
#include "draw/surface.h"
#include "draw/tsw_pack.h"
#include "draw/zoom_render.h"
#include "media/music.h"
#include "platform/headless/headless.h"
#include "platform/plat_clock.h"
#include "tests/battle/fight/start_fixture.h"
#include "tests/support/temp_folder.h"
#include "tools/act_writer.h"
#include "tools/file_writer.h"
#include "tools/obj_db_writer.h"
#include "tools/refine_writer.h"
#include "tools/rle_writer.h"
#include "tools/scene_writer.h"
#include "tools/tsw_writer.h"
#include "world/org/obj_tables.h"
#include "world/party/member_stats.h"
#include "world/map/map_effects.h"
#include "world/story_flags.h"

namespace {

class BattleStartTest : public StartFixture {
protected:
    BattleStartTest() : StartFixture("battle", false) {}
};

TEST_F(BattleStartTest, EveryPartyStandsOnTheField) {
    for (uint32_t mask = 1; mask < 16; ++mask) {
        int16_t x[4] = {}, y[4] = {};
        uint32_t pick[4];
        ASSERT_TRUE(PartyHomePositions(mask, x, y, pick));
        const int n = __builtin_popcount(mask);
        std::set<std::pair<int, int>> seen;
        for (int s = 0; s < n; ++s) {
            EXPECT_GT(x[s], 320) << mask;
            EXPECT_GT(y[s], 100) << mask;
            seen.insert({x[s], y[s]});
        }
        EXPECT_EQ(int(seen.size()), n) << mask;
    }
    int16_t x[4], y[4];
    uint32_t pick[4];
    PartyHomePositions(0x7, x, y, pick);
    EXPECT_EQ(x[1], 541);
    EXPECT_EQ(y[1], 184);
    // Three members: the slots from the top, the unused fourth slot last.
    EXPECT_EQ(pick[0], 1u);
    EXPECT_EQ(pick[1], 0u);
    EXPECT_EQ(pick[2], 2u);
    EXPECT_EQ(pick[3], 3u);
    PartyHomePositions(0xB, x, y, pick);
    EXPECT_EQ(pick[0], 2u);
    EXPECT_EQ(pick[3], 3u);
    EXPECT_FALSE(PartyHomePositions(0, x, y, pick));
}

TEST_F(BattleStartTest, TheLoadSetsUpEnemiesAndParty) {
    WriteScene(1, {{120, 200}, {160, 300}});
    Members({0, 1});
    LoadBattleScene(1);
    EXPECT_EQ(Boxes(), 0u);
    EXPECT_EQ(gSceneNo, 1);
    ASSERT_EQ(gBattleMonCount, 2u);
    ASSERT_EQ(gBattleManCount, 2u);
    EXPECT_EQ(gMonRoles[1].MonLife(), 150u);
    EXPECT_EQ(gMonRoles[1].MonLifeMax(), 150u);
    int16_t hx, hy;
    gMonRoles[1].GetHomePos(&hx, &hy);
    EXPECT_EQ(hx, 160);
    EXPECT_EQ(hy, 300);
    gManRoles[0].GetHomePos(&hx, &hy);
    EXPECT_EQ(hx, 515);
    EXPECT_EQ(hy, 233);
    EXPECT_EQ(gManRoles[1].baseStats, &gMemberStats[1]);
    EXPECT_EQ(gManRoles[0].side, 1u);
    EXPECT_EQ(gMonRoles[0].side, 0u);
    for (uint32_t i = 0; i < 2; ++i) EXPECT_GT(gMonRoles[i].gauge, 0);
    EXPECT_FALSE(gOpeningSlot & 0x80);
}

// An act that zooms ("SC") draws zoomed in a fight, whichever record plays
// it: the hit act on an enemy, zoomed to 2048 (twice the size) about its
// origin, covers twice its picture's width and height on the back buffer
// on each of its frames, another act's zoom set between them
// notwithstanding. Once the fight is over the same act draws at its own
// size.
TEST_F(BattleStartTest, AnActThatZoomsDrawsZoomedInAFightAndPlainAfterIt) {
    constexpr uint16_t kGreen = 0x03E0, kGround = 0x0421;
    constexpr int kZoomAct = 7;
    const std::vector<uint16_t> green(size_t(20) * 40, kGreen);
    ASSERT_TRUE(WriteBytesToFile((install_.Path() + "all_char.tsw").c_str(),
                                 BuildTswPack({{1, 16, {}, {{RleFromPixels(green, 20, 40), 20, 40}}}})));
    ASSERT_TRUE(WriteBytesToFile(
        (install_.Path() + "all_char.act").c_str(),
        BuildActPack({{kZoomAct, BuildActData({ActStreamData{
                                     true, ActWords("SD 0 XY 10 40 RF 1 PA 0 SC 2048 ED PA 0 ED PA 0 ED O2")}})}})));
    MakePackPath(install_.Path().c_str());
    OpenTswPacks();
    ResetActPacks();
    // The green box on the back buffer: its width and height.
    const auto box = [&] {
        int left = 640, right = -1, top = 480, bottom = -1;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (*BackPixel(x, y) == kGreen) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        return std::pair<int, int>{right - left + 1, bottom - top + 1};
    };
    const auto ground = [&] {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) *BackPixel(x, y) = kGround;
    };
    WriteScene(1, {{200, 300}});
    Members({0});
    LoadBattleScene(1);
    ASSERT_EQ(gBattleMonCount, 1u);
    gCurRole = EmptyOrderEntry();
    gCurRole.id = kFirstManId;
    gCurRole.ALk = 1;
    gManRoles[0].BeginRoleAction(0);
    gManHitAct[0] = kZoomAct;
    gActionFlags = kActionRunning;
    int frames = 0;
    for (int done = 0; done == 0 && frames < 10; ++frames) {
        ground();
        gBackPixels = LockBackBuffer(surface_);
        done = RunCurrentAction();
        UnlockBackBuffer(surface_, gBackPixels);
        EXPECT_EQ(box(), (std::pair<int, int>{40, 80})) << "frame " << frames;
        SetZoomSource(0, 0, 1024, 1024);  // another act zooms between two frames
    }
    EXPECT_GE(frames, 2);
    ReleaseBattle();
    ground();
    gBackPixels = LockBackBuffer(surface_);
    ActRecord plain{};
    plain.act = kZoomAct;
    DrawActData(&plain, 320, 300);
    UnlockBackBuffer(surface_, gBackPixels);
    EXPECT_EQ(box(), (std::pair<int, int>{20, 40})) << "after the fight";
}

TEST_F(BattleStartTest, AFightOffersCapturesOnlyWhenAnEnemyCanBeCaptured) {
    WriteScene(1, {{120, 200}});
    Members({0});
    LoadBattleScene(1);
    EXPECT_EQ(gCaptureAllowed, 0u);
    ReleaseBattle();
    WriteMonDat(install_.Path(),
                {{kSlime, BlockObjectBytes("Slime", kObjCapturable, {{90, 30}, {92, 10}, {94, 20}, {104, 150}})}}, {});
    CloseObjFiles();
    LoadBattleScene(1);
    EXPECT_EQ(Boxes(), 0u);
    EXPECT_EQ(gCaptureAllowed, 1u);
}

TEST_F(BattleStartTest, AMirroredLoadPlacesBothSidesAtTheOtherEdge) {
    WriteScene(1, {{120, 200}});
    Members({0});
    LoadBattleScene(1);
    const uint32_t enemyFacing = gMonRoles[0].facing, memberFacing = gManRoles[0].facing;
    ReleaseBattle();
    gBattleMirrored = 1;
    LoadBattleScene(1);
    int16_t hx, hy;
    gMonRoles[0].GetHomePos(&hx, &hy);
    EXPECT_EQ(hx, 640 - 120);
    EXPECT_NE(gMonRoles[0].facing, enemyFacing);
    gManRoles[0].GetHomePos(&hx, &hy);
    EXPECT_EQ(hx, 640 - 527);
    EXPECT_NE(gManRoles[0].facing, memberFacing);
    EXPECT_EQ(gBattleMirrored, 1u);
}

// The party target cursor walks the party in the order the load set for
// it: a party of three members is walked from the top of the screen down.
TEST_F(BattleStartTest, TheTargetCursorWalksAThreeMemberPartyTopToBottom) {
    WriteScene(1, {{120, 200}});
    Members({0, 1, 2});
    LoadBattleScene(1);
    SEL = 20;
    fMenu = kMenuTarget;
    gManCommands[0].commandSet = 1;  // a command on the party
    gEnemyPick = 3;
    std::vector<int> ys;
    for (int step = 0; step < 3; ++step) {
        BattleNextEntry();
        ASSERT_GE(MS, 1);
        int16_t x = 0, y = 0;
        gManRoles[MS - 1].GetRolePos(&x, &y);
        ys.push_back(y);
        EXPECT_EQ(gManRoles[MS - 1].highlight, 1u);
    }
    EXPECT_TRUE(std::is_sorted(ys.begin(), ys.end())) << ys[0] << " " << ys[1] << " " << ys[2];
    EXPECT_EQ(std::set<int>(ys.begin(), ys.end()).size(), 3u);
}

TEST_F(BattleStartTest, AllMembersOutGoStraightToTheDefeatPage) {
    WriteScene(1, {{120, 200}});
    Members({0, 2});
    gMemberStats[0].gauge[0] = 0;
    gMemberStats[2].status = kStatusDown;
    LoadBattleScene(1);
    EXPECT_EQ(gDownedMen, 2);
    EXPECT_TRUE(gOpeningSlot & 0x80);
    EXPECT_EQ(fMenu, 103);
}

TEST_F(BattleStartTest, TheSpiritTakesTheNextPartySlot) {
    WriteScene(1, {{120, 200}});
    Members({0});
    SetFlag(90);
    LoadBattleScene(1);
    ASSERT_EQ(gBattleManCount, 2u);
    EXPECT_EQ(gManRoles[1].spirit, 1u);
    int16_t hx, hy;
    gManRoles[1].GetHomePos(&hx, &hy);
    EXPECT_EQ(hx, 450);
    EXPECT_EQ(hy, 170);
    EXPECT_EQ(SpiritFights(), 1);
}

TEST_F(BattleStartTest, ASceneWithoutEnemiesIsOneReportAndNoFight) {
    Members({0});
    LoadBattleScene(5);  // no battle.ffd at all
    EXPECT_EQ(Boxes(), 1u);
    EXPECT_EQ(RunFightScript(), 0);
    EXPECT_EQ(Boxes(), 1u);
    EXPECT_EQ(gBattleMonCount, 0u);
}

TEST_F(BattleStartTest, TheUnstagedFightOpensAndRunsFrames) {
    WriteScene(1, {{120, 200}});
    Members({0});
    LoadBattleScene(1);
    int frames = 0;
    while (RunFightScript() == 1 && IsBattleOpeningRunning() && frames < 500) ++frames;
    // 30 frames of the old picture, then the ragged wipe.
    EXPECT_GE(frames, 30);
    EXPECT_LT(frames, 80);
    EXPECT_FALSE(IsBattleOpeningRunning());
    EXPECT_EQ(Stop, 0);
    EXPECT_EQ(gMusic.requestedMode, 3u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(RunFightScript(), 1);
}

TEST_F(BattleStartTest, OpeningKindOneHasNoWipe) {
    WriteScene(1, {{120, 200}});
    Members({0});
    LoadBattleScene(1);
    StartBattle(1);
    int frames = 0;
    while (StepBattleOpening() == 0 && frames < 500) ++frames;
    EXPECT_EQ(frames, 30 + 33 - 1);
}

// The battle load starts the pointer's act record again as act 9001 with
// stream 12 (the plain arrow) and puts the mouse in the middle of the
// field, at (320, 200).
TEST_F(BattleStartTest, TheLoadStartsThePointerAgainInTheMiddleOfTheField) {
    WriteScene(1, {{120, 200}});
    Members({0});
    gInput.InitDInput();
    gInput.SetMousePos(600, 40);
    gMapCursor.act.act = 9001;
    gMapCursor.act.qq = 9;  // the talk pointer, mid-animation
    gMapCursor.act.cursor = 5;
    gMapCursor.shownAct = 9;
    LoadBattleScene(1);
    EXPECT_EQ(gMapCursor.act.act, 9001);
    EXPECT_EQ(gMapCursor.act.qq, 12);
    EXPECT_EQ(gMapCursor.act.cursor, 0) << "its stream starts again";
    EXPECT_EQ(gMapCursor.shownAct, 12);
    int32_t x = 0, y = 0;
    gInput.ReadMouse(&x, &y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 200);
    gInput.ReleaseDInput();
}

// Opening kind 0: the old picture is drawn plainly once, before its 30
// frames; each frame then only adds its zoomed copy over what the frames
// before left (the plain picture is not drawn again).
TEST_F(BattleStartTest, OpeningKindZeroDrawsTheOldPictureOnce) {
    WriteScene(1, {{120, 200}});
    Members({0});
    std::vector<uint16_t> old;
    // The picture after two frames, with or without a strip drawn over the
    // left edge after the first frame.
    auto opening = [&](bool strip) {
        LoadBattleScene(1);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) *BackPixel(x, y) = uint16_t(MakeColour(x / 40, y / 30, 8));
        old.assign(surface_->pixels, surface_->pixels + 640 * 480);
        StartBattle(0);
        // The battle was drawn for the new picture; the old one is back on top.
        EXPECT_TRUE(std::equal(old.begin(), old.end(), surface_->pixels));
        EXPECT_EQ(StepBattleOpening(), 0);
        if (strip)
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 8; ++x) *BackPixel(x, y) = 0;
        EXPECT_EQ(StepBattleOpening(), 0);
        const uint16_t shown = *BackPixel(2, 240);
        for (int frames = 0; StepBattleOpening() == 0 && frames < 500; ++frames) {
        }
        ReleaseBattle();
        return shown;
    };
    const uint16_t plain = opening(false), overdrawn = opening(true);
    // The strip is still under the next frame's copy.
    EXPECT_NE(plain, overdrawn);
}

// The wipe's passes: every row grows by Random(20) * 2 + 30 a pass, a row
// held at 640 counts one on every pass, and the passes end after the one in
// which the total passes 480, rows still short of the edge or not.
TEST_F(BattleStartTest, TheWipeEndsWhenItsCountPassesFourHundredEighty) {
    Surface* to = CreateSurface(640, 480);
    ASSERT_NE(to, nullptr);
    for (int i = 0; i < 640 * 480; ++i) to->pixels[i] = 0x1234;
    std::fill(std::begin(gBattleStart.wipeWidth), std::end(gBattleStart.wipeWidth), int16_t(0));
    gBattleStart.wipeTotal = 0;
    int passes = 0, before = 0;
    while (++passes < 100) {
        before = gBattleStart.wipeTotal;
        int held = 0;
        const int done = StepBattleTransition(to);
        for (int16_t w : gBattleStart.wipeWidth) held += w == 640 ? 1 : 0;
        EXPECT_EQ(gBattleStart.wipeTotal, before + held) << "pass " << passes;
        if (done == 1) break;
    }
    EXPECT_LE(before, 480);
    EXPECT_GT(gBattleStart.wipeTotal, 480);
    int short_ = 0;
    for (int16_t w : gBattleStart.wipeWidth) short_ += w < 640 ? 1 : 0;
    EXPECT_GT(short_, 0) << "the count ends the wipe before every row is through";
    FreeSurface(to);
}

// The end of the opening counts a visit of the scene, in the one table the
// rewards' repeat limit reads.
TEST_F(BattleStartTest, TheOpeningCountsAVisitWhereTheRewardsLook) {
    WriteScene(1, {{120, 200}});
    Members({0});
    gSceneVisits[1] = 0;
    for (int visit = 1; visit <= 3; ++visit) {
        LoadBattleScene(1);
        gSceneRepeat = 2;  // the script's limit (instruction 84)
        StartBattle(1);
        for (int frames = 0; StepBattleOpening() == 0 && frames < 500; ++frames) {
        }
        // Counted up to one past the limit, where the rewards halve.
        EXPECT_EQ(gSceneVisits[1], std::min(visit, 3)) << visit;
        ReleaseBattle();
    }
    gSceneVisits[1] = 0;
    gSceneRepeat = 0;
}

TEST_F(BattleStartTest, TheDepthOrderKeepsEveryCombatantOnceEvenAtYZero) {
    WriteScene(1, {{120, 200}, {150, 0}, {100, 200}});
    Members({0});
    LoadBattleScene(1);
    gMonRoles[1].SetRolePos(150, 0);
    gManRoles[0].SetRolePos(500, 200);
    CollectActorPositions();
    SortDrawOrder();
    std::vector<int> order(gArrangeOrder, gArrangeOrder + 5);
    EXPECT_EQ(order, (std::vector<int>{1, 0, 2, 20, -1}));
}

// The actor is drawn right after its target, unless the command input's
// byte suspends the bringing to the front.
TEST_F(BattleStartTest, TheActorComesAfterItsTargetUnlessSuspended) {
    WriteScene(1, {{120, 200}, {150, 100}, {100, 300}});
    Members({0});
    LoadBattleScene(1);
    gManRoles[0].SetRolePos(500, 250);
    gManRoles[0].target = 2;
    gCurRole.id = kFirstManId;
    gCurRole.wholeSide = 0;
    gCurRole.sideFlag = 0;
    struct Case {
        uint8_t hold;
        std::vector<int> order;
    };
    for (const Case& c : {Case{0, {1, 0, 2, 20}}, Case{1, {1, 0, 20, 2}}}) {
        gFrontHold = c.hold;
        CollectActorPositions();
        SortDrawOrder();
        BringActorsToFront();
        EXPECT_EQ(std::vector<int>(gArrangeOrder, gArrangeOrder + 4), c.order) << int(c.hold);
    }
}

TEST_F(BattleStartTest, TheFadeTakesSixteenSteps) {
    int steps = 1;
    while (FadeBattleScreen() == 0 && steps < 100) ++steps;
    EXPECT_EQ(steps, 16);
    EXPECT_EQ(FadeBattleScreen(), 0);  // it starts over from 0
}

TEST_F(BattleStartTest, TheEndTestsWaitForTheLeaveAndTheFade) {
    WriteScene(1, {{120, 200}});
    Members({0});
    LoadBattleScene(1);
    MsDCount = 1;
    CheckBattleOver();
    EXPECT_EQ(gBattleEnding, 1u);
    EXPECT_EQ(gBattleResult, 1u);
    gLeaveBattle = 1;
    EXPECT_EQ(FramesToEnd(), 16);
    EXPECT_EQ(gBattleResult, 0u);
    // A defeat is lost, unless the battle counts a defeat as over.
    ResetBattleFlow();
    gLeaveBattle = 1;
    gDownedMen = 1;
    for (int i = 0; i < 16; ++i) CheckBattleOver();
    EXPECT_EQ(gBattleResult, 2u);
    ResetBattleFlow();
    gLeaveBattle = 1;
    gDownedMen = 1;
    gBattleOptions = kOptionDefeatEnds;
    for (int i = 0; i < 16; ++i) CheckBattleOver();
    EXPECT_EQ(gBattleResult, 0u);
}

// A held debug key acts on every frame, and waits its moment after each
// act (200 ms for V), which is what keeps a short press to one act.
TEST_F(BattleStartTest, AHeldDebugKeyActsEachFrameAndWaitsAfterIt) {
    WriteScene(1, {{120, 200}, {300, 220}});
    Members({0});
    LoadBattleScene(1);
    gBattle.battleDebug = 1;
    const uint32_t before = gMonRoles[0].MonLife();
    const uint32_t start = PlatTicks();
    for (int frame = 0; frame < 3; ++frame) {
        gInput.PressKey(0x1D);  // Ctrl
        gInput.PressKey(0x2F);  // V: every enemy takes 10
        EXPECT_EQ(BattleDebugKeys(), 1);
    }
    EXPECT_EQ(gMonRoles[0].MonLife(), before - 30);
    EXPECT_EQ(PlatTicks() - start, 600u);
    ResetInput();
    // Without the debug switch only the snapshot key works.
    gBattle.battleDebug = 0;
    gInput.PressKey(0x1D);
    gInput.PressKey(0x2F);
    gInput.PressKey(0x19);
    BattleDebugKeys();
    EXPECT_EQ(gMonRoles[0].MonLife(), before - 30);
    EXPECT_EQ(gSnapRequest, 1u);
}

// The snapshot key works in every battle: while P is held each battle frame
// writes the frame into the screenshot folder, numbered from 1001.
TEST_F(BattleStartTest, HoldingTheSnapshotKeyWritesNumberedSnapshots) {
    WriteScene(1, {{120, 200}});
    Members({0});
    std::filesystem::create_directories(install_.Path() + "ScrnShot");
    LoadBattleScene(1);
    for (int frame = 0; frame < 2; ++frame) {
        gInput.PressKey(0x19);
        BattleFrame();
    }
    ResetInput();
    BattleFrame();
    EXPECT_TRUE(std::filesystem::exists(install_.Path() + "ScrnShot/1001.bmp"));
    EXPECT_TRUE(std::filesystem::exists(install_.Path() + "ScrnShot/1002.bmp"));
    EXPECT_FALSE(std::filesystem::exists(install_.Path() + "ScrnShot/1003.bmp"));
}

TEST_F(BattleStartTest, CtrlEEndsTheFightAndTheReleaseIsSafeToRepeat) {
    WriteScene(1, {{120, 200}});
    Members({0});
    LoadBattleScene(1);
    gBattle.battleDebug = 1;
    gInput.PressKey(0x1D);
    gInput.PressKey(0x12);
    EXPECT_EQ(BattleFrame(), 0u);
    EXPECT_EQ(gBattleMonCount, 0u);
    EXPECT_EQ(ReleaseBattle(), 0);
    EXPECT_EQ(ReleaseBattle(), 0);
}

TEST_F(BattleStartTest, TheShakenPresentLeavesTheFieldAsItWas) {
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) *BackPixel(x, y) = uint16_t(x ^ (y << 5));
    std::vector<uint16_t> before(surface_->pixels, surface_->pixels + 640 * 480);
    for (int step = 0; step < 4; ++step) {
        gFrame.shakeStep = uint32_t(step);
        PresentBattleFrame();
        EXPECT_TRUE(std::equal(before.begin(), before.end(), surface_->pixels)) << step;
    }
}

}  // namespace
