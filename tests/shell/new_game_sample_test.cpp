// A new game on the sample install, headless from start-up to walking: the
// start map is loaded and drawn, the player stands on a walkable cell with
// the map's roles around it, the first frame is the same on every run, and
// the direction keys move the player cell by cell.
#include "shell_fixture.h"
#include "sample_game.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/game_state.h"
#include "base/input.h"
#include "base/memory.h"
#include "base/random.h"
#include "draw/act_pack.h"
#include "draw/dialog_node.h"
#include "draw/tsw_pack.h"
#include "media/sound_bank.h"
#include "menu/menu_services.h"
#include "menu/save/save_screen.h"
#include "platform/plat_clock.h"
#include "shell/game_frame.h"
#include "shell/game_start.h"
#include "draw/pic_number.h"
#include "draw/pixel_format.h"
#include "tests/support/draw_recorder.h"
#include "tools/sample_art.h"
#include "tools/sample_story.h"
#include "world/map/floater.h"
#include "world/map/map.h"
#include "world/map/map_archive.h"
#include "world/release_game.h"
#include "world/map/map_render.h"
#include "world/new_game.h"
#include "world/role/role_def.h"
#include "world/role/role_helpers.h"
#include "world/script/path_run.h"
#include "world/script/talk_machine.h"
#include "world/story_flags.h"
#include "world/talk_state.h"
#include "world/walk/key_cole.h"
#include "world/walk/key_state.h"
#include "world/walk/player_walk.h"
#include "world/world_reset.h"

namespace {

constexpr uint32_t kWall = 0x40000000;
constexpr uint32_t kRoleHere = 0x10000000;
constexpr uint32_t kPlayerMark = 0x100;
constexpr uint32_t kRoleBlocks = 0x20000000; // the mark of a role that blocks the way

class NewGameSampleTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ResetWorldModules();
        tool_ = BuildTreeProgram("make_sample");
        ASSERT_EQ(access(tool_.c_str(), X_OK), 0) << "no command at " << tool_;
        const std::string command = "'" + tool_ + "' '" + install.Path() + "' > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        // The story make_sample installed: its start record and roles.
        std::string error;
        ASSERT_TRUE(LoadSampleStory(SampleSourceFolder(), &story_, &error)) << error;
        startMap_ = FindStoryMap(story_.start[0]);
        ASSERT_NE(startMap_, nullptr);
        startX_ = story_.start[1];
        startY_ = story_.start[2];
        width_ = uint32_t(startMap_->grid.width);
    }
    const StoryMap* FindStoryMap(uint16_t number) const {
        for (const StoryMap& m : story_.maps)
            if (m.number == number) return &m;
        return nullptr;
    }
    // The role definitions of the start map.
    std::vector<RoleDef> StartRoles() const {
        std::vector<RoleDef> roles;
        for (const RoleDef& def : story_.roleDefs)
            if (def.map == story_.start[0]) roles.push_back(def);
        return roles;
    }
    void TearDown() override {
        ReleaseGameAndShell();
        ResetWorldModules();
        ShellTest::TearDown();
    }
    static void ResetWorldModules() { ResetSampleGameModules(); }
    // Start-up, then a new game from the title screen, with a fixed seed.
    void StartNewGame() {
        UseInstallFolder();
        StartSampleGame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            HeadlessAdvanceClock(kFrameMs);
            GameFrame();
        }
    }
    void Key(int record, bool down) { HeadlessQueueKey(uint8_t(gKeyMap.k[record]), down); }
    // The story's opening talk (100) holds the player: its sequence plays
    // out and each of its dialogs is confirmed until the talk has ended.
    void FinishOpening() {
        ASSERT_FALSE(TalkIdle()) << "a new game starts the opening talk";
        for (int frame = 0; frame < 3000 && !TalkIdle(); frame += 2) {
            const bool dialog = gDialogList != nullptr;
            if (dialog) Key(kKeyConfirm, true);
            Frames(1);
            if (dialog) Key(kKeyConfirm, false);
            Frames(1);
        }
        ASSERT_TRUE(TalkIdle());
        EXPECT_EQ(gDialogState, 0u);
        EXPECT_EQ(gGameMode & kModeFrameSequence, 0u);
    }
    const RoleRecord& Player() const { return gRole[gPlayerRole]; }

    std::string tool_;
    SampleStory story_;
    const StoryMap* startMap_ = nullptr;
    int startX_ = 0, startY_ = 0;
    uint32_t width_ = 0;
};

TEST_F(NewGameSampleTest, TheStartMapIsLoadedWithThePlayerAndItsRoles) {
    StartNewGame();
    EXPECT_TRUE(HeadlessMessageBoxes().empty()) << HeadlessMessageBoxes().front().text;
    EXPECT_EQ(gGameMode & kModeQuit, 0u);
    EXPECT_EQ(gCurrentMap, story_.start[0]);
    EXPECT_EQ(gMap.width, width_);
    EXPECT_EQ(gMap.height, uint32_t(startMap_->grid.height));
    // The player on the story's start cell, which is walkable and carries its marks.
    ASSERT_LT(gPlayerRole, TotalRole);
    EXPECT_EQ(Player().guid, story_.start[6]);
    EXPECT_EQ(Player().x, startX_ * 16);
    EXPECT_EQ(Player().y, startY_ * 16);
    EXPECT_EQ(CellAt(startX_, startY_) & kWall, 0u);
    EXPECT_NE(CellAt(startX_, startY_) & kRoleHere, 0u);
    EXPECT_EQ(Player().cellIndex, int32_t(startY_ * width_ + startX_));
    // Every role the story puts on the start map stands on its cell, marks it
    // and is active; the player walks alone (the story has no companion).
    const std::vector<RoleDef> roles = StartRoles();
    ASSERT_FALSE(roles.empty());
    EXPECT_GE(TotalRole, 1u + 1u + roles.size());
    for (const RoleDef& def : roles) {
        uint32_t index = 0;
        ASSERT_TRUE(FindRole(def.guid, &index)) << def.guid;
        const RoleRecord& r = gRole[index];
        EXPECT_EQ(r.x, def.cellX * 16) << def.guid;
        EXPECT_EQ(r.y, def.cellY * 16) << def.guid;
        EXPECT_NE(r.flags & kRoleActive, 0u) << def.guid;
        EXPECT_NE(CellAt(def.cellX, def.cellY) & kRoleHere, 0u) << def.guid;
    }
    for (const RoleDef& def : story_.roleDefs) {
        uint32_t index = 0;
        if (def.map != story_.start[0]) {
            EXPECT_FALSE(FindRole(def.guid, &index)) << def.guid;
        }
    }
    EXPECT_EQ(gPartyCount, 1u);
    EXPECT_EQ(gPartyLine[0], gPlayerRole);
    // The camera on the player.
    EXPECT_EQ(gCamera.left, 0);
    EXPECT_EQ(gCamera.top, 0);
}

TEST_F(NewGameSampleTest, TheFirstFrameIsTheSameOnEveryRun) {
    uint64_t hashes[2] = {}, mapHashes[2] = {};
    for (int run = 0; run < 2; ++run) {
        StartNewGame();
        const uint32_t presents = HeadlessPresentCount();
        Frames(1);
        ASSERT_GT(HeadlessPresentCount(), presents);
        hashes[run] = HeadlessLastFrameHash();
        // The opening talk's sequence is over the map first; once the
        // talk has ended, the first map frame too is the same on each run.
        FinishOpening();
        Frames(1);
        mapHashes[run] = HeadlessLastFrameHash();
        // The walker of path 1 stands drawn over the ground of its cell.
        uint16_t walkerGuid = 0;
        for (const RoleDef& def : StartRoles())
            if (def.path == 1) walkerGuid = def.guid;
        ASSERT_NE(walkerGuid, 0);
        uint32_t walker = 0;
        ASSERT_TRUE(FindRole(walkerGuid, &walker));
        const int x = gRole[walker].x + 8 - gCamera.left, y = gRole[walker].y - 16 - gCamera.top;
        EXPECT_NE(HeadlessPixel(x, y), HeadlessPixel(x + 40, y)) << "the role is drawn";
        ReleaseGameAndShell();
        ResetShell();
        ResetWorldModules();
        HeadlessReset();
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_EQ(mapHashes[0], mapHashes[1]);
    EXPECT_TRUE(HeadlessMessageBoxes().empty());
}

// The opening's frame sequence, as the screen shows it: a morning over the
// village, where the sun rises from behind the hills, never coloured
// stripes on black (the sample's sequence was a test pattern, which a
// player took for a broken frame while the game loaded).
TEST_F(NewGameSampleTest, TheOpeningShowsTheSunRisingOverTheVillage) {
    StartNewGame();
    const uint16_t sun = ToScreenPixel(uint16_t((31 << 10) | (30 << 5) | 14));
    // The letterbox of the 240-row picture: rows 120..359.
    constexpr int kTop = 120, kBottom = 360;
    std::vector<int> sunTops;  // the sun's top row 20 pixels left of its middle, per frame shown
    bool played = false, skyAndHills = false;
    for (int frame = 0; frame < 1000 && !(played && !(gGameMode & kModeFrameSequence)); ++frame) {
        Frames(1);
        if (!(gGameMode & kModeFrameSequence)) continue;
        played = true;
        int top = -1;
        for (int y = kTop; y < kBottom && top < 0; ++y)
            if (HeadlessPixel(300, y) == sun) top = y;  // beside the pointer, which stands at the middle
        if (top < 0) continue;
        if (sunTops.empty() || sunTops.back() != top) sunTops.push_back(top);
        // Sky above (blue over orange), hills below: no black in the picture.
        const uint16_t black = 0;
        skyAndHills = HeadlessPixel(10, kTop + 2) != black && HeadlessPixel(10, kBottom - 2) != black &&
                      HeadlessPixel(10, kTop + 2) != HeadlessPixel(10, kTop + 150) &&
                      HeadlessPixel(630, kBottom - 2) != HeadlessPixel(630, kTop + 2);
    }
    ASSERT_TRUE(played) << "the opening plays its sequence";
    EXPECT_TRUE(skyAndHills);
    // The sun climbs: seen at several heights, each higher than the last.
    ASSERT_GE(sunTops.size(), 5u);
    for (size_t i = 1; i < sunTops.size(); ++i) EXPECT_LT(sunTops[i], sunTops[i - 1]) << i;
    EXPECT_LT(sunTops.back(), kTop + 80);
    EXPECT_TRUE(HeadlessMessageBoxes().empty());
}

// The release of the whole game frees the menus' share too: the shop's
// stock a talk left and the save screen's slot previews.
TEST_F(NewGameSampleTest, TheReleaseFreesTheShopStockAndTheSlotPreviews) {
    StartNewGame();
    gShopStockIds = static_cast<uint16_t*>(AllocZero(2 * kShopStockWords));
    ASSERT_NE(gShopStockIds, nullptr);
    gSaveScreen.previews[0].thumbnail.assign(160 * 120 * 2, 1);
    gSaveScreen.previews[0].state = kPreviewReady;
    ReleaseGameAndShell();
    EXPECT_EQ(gShopStockIds, nullptr);
    EXPECT_TRUE(gSaveScreen.previews[0].thumbnail.empty());
    EXPECT_EQ(gSaveScreen.previews[0].state, kPreviewNone);
}

// The end of the game closes the six picture packs the set-up opened: no
// handle of them is left open and no picture is read after it.
TEST_F(NewGameSampleTest, TheReleaseClosesThePicturePacks) {
    StartNewGame();
    FinishOpening();
    Frames(3);
    for (const cFile& pack : gTswPacks) ASSERT_TRUE(pack.IsOpen());
    ReleaseGameAndShell();
    for (const cFile& pack : gTswPacks) EXPECT_FALSE(pack.IsOpen());
    EXPECT_FALSE(gTswOffsetsLoaded);
    EXPECT_EQ(GetTswPicture(9001, 0), nullptr);
}

// Releasing the game lets go of the floating companion, the map's pictures,
// both caches and every sound effect, not only of the lists.
TEST_F(NewGameSampleTest, ReleasingTheGameEmptiesTheCachesAndStopsTheEffects) {
    StartNewGame();
    FinishOpening();
    Frames(3);
    CreateFloater(91, 1, 100.0f, 100.0f, 2.0f, 4.0f);
    ASSERT_NE(gFloater, nullptr);
    gMapPictures.push_back(MapPicture{});
    gMapPictures.back().picture = static_cast<uint8_t*>(AllocZero(64));
    for (int id = 1; id < kSoundCount && gSoundBank.BusyCount() == 0; ++id) PlaySfx(id, 11);
    ASSERT_GT(gSoundBank.BusyCount(), 0) << "the sample's sounds play";
    auto cachedPictures = [] {
        int n = 0;
        for (uint16_t number = 9000; number < 9200; ++number)
            for (uint16_t frame = 0; frame < 100; ++frame) n += PeekTswPicture(number, frame) != nullptr;
        return n;
    };
    ASSERT_GT(GetActCacheCount(), 0);
    ASSERT_GT(cachedPictures(), 0);
    EXPECT_EQ(ReleaseGame(), 1);
    EXPECT_EQ(gFloater, nullptr);
    EXPECT_TRUE(gMapPictures.empty());
    EXPECT_EQ(GetActCacheCount(), 0);
    EXPECT_EQ(cachedPictures(), 0);
    EXPECT_EQ(gSoundBank.BusyCount(), 0);
}

TEST_F(NewGameSampleTest, TheDirectionKeysWalkThePlayerCellByCell) {
    StartNewGame();
    // While the opening talk holds the player, the keys do not walk.
    Frames(2);
    Key(kKeyRight, true);
    Frames(1);
    Key(kKeyRight, false);
    Frames(8);
    EXPECT_EQ(Player().x, startX_ * 16);
    FinishOpening();
    Frames(2);
    Key(kKeyRight, true);
    Frames(1);
    Key(kKeyRight, false);
    Frames(8);
    // One press walks one cell to the east (the map's step is 4 pixels).
    EXPECT_EQ(Player().x, (startX_ + 1) * 16);
    EXPECT_EQ(Player().y, startY_ * 16);
    EXPECT_EQ(Player().act.dir, kFaceE);
    // Its marks moved with it (the player's own mark 0x100).
    EXPECT_EQ(CellAt(startX_, startY_) & kPlayerMark, 0u);
    EXPECT_EQ(CellAt(startX_, startY_) & kRoleHere, 0u);
    EXPECT_NE(CellAt(startX_ + 1, startY_) & kPlayerMark, 0u);
    EXPECT_EQ(Player().cellIndex, int32_t(startY_ * width_ + startX_ + 1));
    // Held down, the key walks on.
    Key(kKeyDown, true);
    Frames(12);
    Key(kKeyDown, false);
    Frames(8);
    EXPECT_EQ(Player().x, (startX_ + 1) * 16);
    EXPECT_GT(Player().y, (startY_ + 1) * 16);
    EXPECT_EQ(Player().y % 16, 0);
    EXPECT_EQ(gFollowTrailX[0], Player().x);
    EXPECT_EQ(gFollowTrailY[0], Player().y);
    EXPECT_TRUE(HeadlessMessageBoxes().empty()) << HeadlessMessageBoxes().front().text;
}

// The money in the map's corner fades while the player walks and comes
// back once they have stood a while: after the opening talk it is hidden,
// standing 100 frames brings it back one level a frame, and walking takes
// it away two levels a step.
TEST_F(NewGameSampleTest, TheMoneyFadesWhileThePlayerWalksAndComesBackOnceTheyStand) {
    StartNewGame();
    FinishOpening();
    gTalkVar[0] = 1005;
    // The money's levels over the frames, read from what the frame drew.
    const auto levels = [this](int frames, int key) {
        std::vector<int32_t> seen;
        if (key >= 0) Key(key, true);
        for (int i = 0; i < frames; ++i) {
            DrawRecorder drawn;
            Frames(1);
            const auto digits = drawn.Of(kDigitPicture);
            EXPECT_EQ(drawn.Digits(kDigitPicture), "1005");
            seen.push_back(digits.empty() ? -1 : digits.front().alpha);
            for (const DrawCallInfo& d : digits) EXPECT_EQ(d.alpha, seen.back());
            for (const DrawCallInfo& d : drawn.Of(kNumberSignPicture)) EXPECT_EQ(d.alpha, seen.back());
        }
        if (key >= 0) Key(key, false);
        return seen;
    };
    // The talk's end hid it; it stays hidden while the player stands, then
    // comes back a level a frame.
    std::vector<int32_t> standing = levels(120, -1);
    EXPECT_EQ(standing.front(), 0);
    EXPECT_EQ(standing[90], 0);
    EXPECT_EQ(standing.back(), 16);
    for (size_t i = 1; i < standing.size(); ++i) EXPECT_LE(standing[i] - standing[i - 1], 1) << i;
    // Walking takes it away, two levels at each step of the walk.
    std::vector<int32_t> walking = levels(40, kKeyDown);
    EXPECT_EQ(walking.front(), 14);
    EXPECT_EQ(walking.back(), 0);
    for (size_t i = 1; i < walking.size(); ++i) {
        EXPECT_LE(walking[i], walking[i - 1]) << i;
        EXPECT_GE(walking[i], walking[i - 1] - 2) << i;
    }
    EXPECT_NE(Player().y, startY_ * 16);
    EXPECT_TRUE(HeadlessMessageBoxes().empty()) << HeadlessMessageBoxes().front().text;
}

// The story's people and objects block the way: the player walking into
// one stops beside it, facing it, never on its cell (and is not slid round
// it as round a wall), so two figures never stand on one cell and the talk
// key reaches the one the player walked into.
TEST_F(NewGameSampleTest, PeopleBlockThePlayersWay) {
    StartNewGame();
    FinishOpening();
    Frames(2);
    for (const RoleDef& def : StartRoles()) {
        SCOPED_TRACE("role " + std::to_string(def.guid));
        uint32_t role = 0;
        ASSERT_TRUE(FindRole(def.guid, &role));
        const int32_t cell = gRole[role].cellIndex; // where its marks stand
        ASSERT_GE(cell, 0);
        EXPECT_NE(CellAt(uint32_t(cell) % width_, uint32_t(cell) / width_) & kRoleBlocks, 0u) << "the role's cell blocks";
    }
    // The stone (it stands still) north-east of the start: walk east to its
    // column, then north into it.
    uint16_t stoneGuid = 0;
    for (const RoleDef& def : StartRoles())
        if (def.path == 0 && def.cellY < startY_ && def.cellX > startX_ && def.cellX < startX_ + 8) stoneGuid = def.guid;
    ASSERT_NE(stoneGuid, 0);
    uint32_t stone = 0;
    ASSERT_TRUE(FindRole(stoneGuid, &stone));
    Key(kKeyRight, true);
    for (int i = 0; i < 200 && Player().x < gRole[stone].x; ++i) Frames(1);
    Key(kKeyRight, false);
    Frames(8);
    ASSERT_EQ(Player().x, gRole[stone].x);
    const int32_t startY = Player().y;
    Key(kKeyUp, true);
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // Between cells the player may pass the stone's corner (it slides
        // round it); on a cell it is never the stone's.
        if (Player().x % 16 != 0 || Player().y % 16 != 0) continue;
        ASSERT_FALSE(Player().x == gRole[stone].x && Player().y == gRole[stone].y)
            << "frame " << i << ": the player stands on the stone at (" << gRole[stone].x << ", " << gRole[stone].y
            << ")";
    }
    Key(kKeyUp, false);
    Frames(8);
    EXPECT_EQ(Player().x, gRole[stone].x) << "the player is not slid round the stone";
    EXPECT_EQ(Player().y, gRole[stone].y + 16) << "the player stops below the stone";
    EXPECT_LT(Player().y, startY);
    EXPECT_EQ(Player().act.dir, kFaceN);
    Key(kKeyConfirm, true);
    Frames(1);
    Key(kKeyConfirm, false);
    Frames(1);
    EXPECT_FALSE(TalkIdle());
    EXPECT_EQ(gTalkContext.guid, stoneGuid) << "the talk key reaches the stone";
    EXPECT_TRUE(HeadlessMessageBoxes().empty());
}

// The figures' name labels as the village shows them: each label stands
// in its own figure's cell column and in the rows above the head, so the
// labels of two figures on different cells never meet (beside each other
// they read as two words, not "ELDHERO").
TEST_F(NewGameSampleTest, EveryNameLabelStaysInItsFiguresCell) {
    StartNewGame();
    FinishOpening();
    Frames(1);
    const uint16_t white = ToScreenPixel(ArtRgb(31, 31, 31));
    int looked = 0;
    for (uint32_t i = 0; i < TotalRole; ++i) {
        const RoleRecord& r = gRole[i];
        if (!(r.flags & kRoleActive) || r.x % 16 != 0 || r.y % 16 != 0) continue;
        // The figure's frame on the screen: 32 x 48 with the feet on the cell.
        const int left = r.x - 8 - gCamera.left, top = r.y - 32 - gCamera.top;
        if (left < 0 || top < 0 || left + kFigureWidth > 640 || top + kFigureHeight > 480) continue;
        SCOPED_TRACE("role " + std::to_string(r.guid));
        int label = 0;
        for (int y = top; y < top + 16; ++y)
            for (int x = left; x < left + kFigureWidth; ++x) {
                if (HeadlessPixel(x, y) != white) continue;
                ++label;
                EXPECT_GE(x, left + kFigureLabelLeft) << "at " << x << "," << y;
                EXPECT_LT(x, left + kFigureLabelLeft + kFigureLabelWidth) << "at " << x << "," << y;
                EXPECT_LT(y, top + kFigureLabelRows) << "at " << x << "," << y;
            }
        EXPECT_GT(label, 8) << "the label is drawn";
        ++looked;
    }
    EXPECT_GE(looked, 4) << "the hero and the people around the start";
}

// The pointer on the map: the game draws its own (the window hides the
// system's), with its point where the mouse is: the direction arrow that
// shows the way is centred on the point, not hung below and right of it. A
// mouse that rests 451 frames hides it (story flag 9), and it shows again
// at the next movement.
TEST_F(NewGameSampleTest, ThePointerIsDrawnOnItsPointAndHidesWhileTheMouseRests) {
    StartNewGame();
    FinishOpening();
    Frames(452);
    ASSERT_TRUE(IsFlag(kFlagIdle));
    const uint16_t ink = ToScreenPixel(ArtRgb(31, 31, 31));
    constexpr int kAround = 24;
    // The white pixels within kAround of (px, py): their bounding box.
    struct Box {
        int n = 0, x0 = 640, y0 = 480, x1 = -1, y1 = -1;
    };
    auto inkAround = [ink](int px, int py) {
        Box b;
        for (int y = py - kAround; y <= py + kAround; ++y)
            for (int x = px - kAround; x <= px + kAround; ++x) {
                if (x < 0 || y < 0 || x >= 640 || y >= 480 || HeadlessPixel(x, y) != ink) continue;
                ++b.n;
                b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y), b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
            }
        return b;
    };
    // A point of plain ground, away from the hero (the arrow points the way
    // from the hero to the point).
    int px = -1, py = -1;
    for (int y = 60; y < 440 && px < 0; y += 20)
        for (int x = 60; x < 580 && px < 0; x += 20)
            if (inkAround(x, y).n == 0 && std::abs(x - (Player().x - gCamera.left)) > 64) px = x, py = y;
    ASSERT_GE(px, 0) << "a stretch of plain ground";
    gInput.SetMousePos(px, py);
    Frames(1);
    EXPECT_FALSE(IsFlag(kFlagIdle));
    const Box shown = inkAround(px, py);
    EXPECT_GT(shown.n, 10) << "the pointer is drawn";
    EXPECT_LT(shown.x0, px) << "the arrow lies round its point";
    EXPECT_GT(shown.x1, px);
    EXPECT_LT(shown.y0, py);
    EXPECT_GT(shown.y1, py);
    Frames(451);
    EXPECT_TRUE(IsFlag(kFlagIdle));
    EXPECT_EQ(inkAround(px, py).n, 0) << "a resting mouse hides the pointer";
    gInput.SetMousePos(px + 4, py);
    Frames(1);
    EXPECT_GT(inkAround(px + 4, py).n, 10) << "a movement shows it again";
}

} // namespace
