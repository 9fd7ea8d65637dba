// The launcher as a state machine: hot zones light and sound on entry, a
// click is the left button alone, continue is offered only with a saved
// game; and the whole launcher in its window, driven by the headless mouse.
#include "shell_fixture.h"

#include "base/game_state.h"
#include "platform/plat_audio.h"
#include "shell/launcher.h"
#include "shell/launcher_art.h"
#include "shell/messages.h"
#include "world/story_flags.h"

namespace {

// Packs a point the way the mouse messages to LauncherDlgProc take it, x in the low 16 bits and y
// in the high 16; At(190, 365) is 190 + 365 * 65536 = 23920830.
uint32_t At(int x, int y) { return uint32_t(x) | (uint32_t(y) << 16); }
// The centre of a zone.
uint32_t Centre(int zone) { return At(kZonePlaces[zone].left + 56, kZonePlaces[zone].top + 20); }

// Every test here starts from a launcher that the shell fixture has set up and that has already
// had its init message, so mouse messages can be sent at once.
class LauncherTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Later tests send this message again between choices, so that the result of the last
        // choice is not what they check next.
        LauncherDlgProc(kWmInitDialog, 0, 0);
    }
    void Move(uint32_t lParam, uint32_t held = 0) { LauncherDlgProc(kWmMouseMove, held, lParam); }
    // The held mask defaults to the left button alone, the only mask that makes a press act.
    void Press(uint32_t lParam, uint32_t held = kMkLButton) { LauncherDlgProc(kWmLButtonDown, held, lParam); }
    // Counts every sound since the last init, so the tests' expected counts are running totals.
    size_t Sounds() const { return gLauncher.soundsPlayed.size(); }
    // Gives the last zone found in the shown state, or -1 when none is; the tests expect at most
    // one to be shown at a time.
    int Lit() const {
        int lit = -1;
        for (int z = 0; z < kZoneCount; ++z) {
            if (gLauncher.state[z] == kZoneShown) lit = z;
        }
        return lit;
    }
};

// A zone sounds only when the pointer enters it, and also when it goes straight from one zone into
// the next: y 365 is in new game, and y 359 is already in continue. On quit's right edge, x 383 is
// inside and x 384 is outside.
TEST_F(LauncherTest, EnteringAZoneSoundsOnceLeavingIsSilent) {
    // Continue is offered only with this flag set, so the walk could not light it without the
    // flag.
    SetFlag(kFlagTimedTalkRunning);
    struct Step {
        const char* what;
        uint32_t lParam;
        int lit;        // zone lit after the move, -1 none
        size_t sounds;  // sounds played so far
    } steps[] = {
        {"outside every zone", At(10, 10), -1, 0},
        {"into new game", At(190, 365), kZoneNewGame, 1},
        {"inside new game", At(290, 395), kZoneNewGame, 1},
        {"straight up into continue", At(290, 359), kZoneContinue, 2},
        {"out again", At(300, 340), -1, 2},
        {"last pixel of quit", At(383, 455), kZoneQuit, 3},
        {"one past it", At(384, 455), -1, 3},
        {"back into quit", At(272, 416), kZoneQuit, 4},
    };
    // The moves are never reset between steps, so each step's lit zone and sound count follow from
    // all the steps before it.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Move(s.lParam);
        EXPECT_EQ(Lit(), s.lit);
        EXPECT_EQ(Sounds(), s.sounds);
    }
    for (int id : gLauncher.soundsPlayed) EXPECT_EQ(id, kLauncherSoundZone);
    // Moving the pointer never chooses anything.
    EXPECT_EQ(gLauncher.result, 0);
}

TEST_F(LauncherTest, ContinueIsOfferedOnlyWhenASavedGameExists) {
    ClearFlag(kFlagTimedTalkRunning);
    // Without the flag, continue neither lights, sounds nor acts, even when it is pressed at its
    // centre.
    Move(Centre(kZoneContinue));
    EXPECT_EQ(Lit(), -1);
    EXPECT_EQ(Sounds(), 0u);
    Press(Centre(kZoneContinue));
    EXPECT_EQ(gLauncher.result, 0);

    SetFlag(kFlagTimedTalkRunning);
    Move(Centre(kZoneContinue));
    EXPECT_EQ(Lit(), kZoneContinue);
    EXPECT_EQ(Sounds(), 1u);
    Press(Centre(kZoneContinue));
    EXPECT_EQ(gLauncher.result, kLauncherContinue);
}

// Only a left press with no other button or key held chooses. Every case still lights quit,
// because hovering does not depend on the buttons.
TEST_F(LauncherTest, OnlyThePressOfTheLeftButtonAloneActs) {
    struct Case {
        const char* what;
        uint32_t message;
        uint32_t held;
        int result;
    } cases[] = {
        {"left button", kWmLButtonDown, kMkLButton, kLauncherQuit},
        {"left with shift", kWmLButtonDown, kMkLButton | kMkShift, 0},
        {"left with control", kWmLButtonDown, kMkLButton | kMkControl, 0},
        {"left with the right held", kWmLButtonDown, kMkLButton | kMkRButton, 0},
        {"a move with the left held", kWmMouseMove, kMkLButton, 0},
        {"a move with the right held", kWmMouseMove, kMkRButton, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Init before each case, so a choice made in an earlier case cannot carry over.
        LauncherDlgProc(kWmInitDialog, 0, 0);
        LauncherDlgProc(c.message, c.held, Centre(kZoneQuit));
        EXPECT_EQ(gLauncher.result, c.result);
        EXPECT_EQ(Lit(), kZoneQuit);
    }
}

TEST_F(LauncherTest, EachZoneDoesItsWork) {
    UseInstallFolder();
    // The web page and readme zones hand their work to the desktop opener and leave the result at
    // 0, so the launcher stays open.
    Press(Centre(kZoneWebPage));
    ASSERT_EQ(HeadlessOpenedUrls().size(), 1u);
    EXPECT_EQ(HeadlessOpenedUrls()[0], kMakerWebPage);
    Press(Centre(kZoneReadme));
    ASSERT_EQ(HeadlessOpenedDocuments().size(), 1u);
    EXPECT_NE(HeadlessOpenedDocuments()[0].find("Readme.txt"), std::string::npos);
    EXPECT_EQ(gLauncher.result, 0); // the launcher stays for both

    Press(Centre(kZoneNewGame));
    EXPECT_EQ(gLauncher.result, kLauncherNewGame);
    // Init again here, because the result is already set to new game.
    LauncherDlgProc(kWmInitDialog, 0, 0);
    Press(Centre(kZoneQuit));
    EXPECT_EQ(gLauncher.result, kLauncherQuit);
    LauncherDlgProc(kWmInitDialog, 0, 0);
    // Closing the window counts as quit.
    LauncherDlgProc(kWmClose, 0, 0);
    EXPECT_EQ(gLauncher.result, kLauncherQuit);
}

TEST_F(LauncherTest, AnAddressOfAnyLengthReachesTheOpenerWhole) {
    // The old command line was built in 128 bytes; the address is now one
    // argument of its own.
    std::string address = "https://example.com/" + std::string(1000, 'a') + "?q=1;rm -rf x";
    // A 1,000-character address with shell characters such as ';' must reach the opener whole and
    // unchanged.
    EXPECT_TRUE(OpenUrl(address.c_str()));
    ASSERT_EQ(HeadlessOpenedUrls().size(), 1u);
    EXPECT_EQ(HeadlessOpenedUrls()[0], address);
}

TEST_F(LauncherTest, AFailingOpenerLeavesTheLauncherAsItIs) {
    HeadlessSetOpenerWorks(false);
    // When the opener fails, the press leaves the result at 0 and shows no message box.
    Press(Centre(kZoneWebPage));
    EXPECT_FALSE(OpenUrl(kMakerWebPage));
    EXPECT_EQ(gLauncher.result, 0);
    EXPECT_TRUE(HeadlessMessageBoxes().empty());
}

// The launcher in its window: the mouse moves the drawn pointer, the lit
// picture shows under it, and a press ends it.
class LauncherRunTest : public ShellTest {};

TEST_F(LauncherRunTest, PointerLightsAZoneAndAClickChooses) {
    HeadlessSetLayout(kLayout565);
    QueueLauncherChoice(kZoneQuit, 3);
    EXPECT_EQ(RunLauncher(), kLauncherQuit);
    // At least four frames were presented before the choice. Afterwards the window and the
    // launcher's own audio device are closed again, and the only sound played was one zone sound.
    EXPECT_GE(HeadlessPresentCount(), 4u);
    EXPECT_EQ(HeadlessWindowTitle(), kGameTitle);
    EXPECT_FALSE(PlatDisplayIsOpen());
    ASSERT_EQ(gLauncher.soundsPlayed.size(), 1u);
    EXPECT_EQ(gLauncher.soundsPlayed[0], kLauncherSoundZone);
    EXPECT_FALSE(PlatAudioIsOpen()); // the launcher's own sound device is closed again
}

TEST_F(LauncherRunTest, TheLitPictureShowsUnderThePointer) {
    HeadlessSetLayout(kLayout565);
    LauncherArt art;
    MakeLauncherArt(kLayout565, &art);
    PlatMouseState m{};
    // The headless mouse counts from the centre of the picture, (320, 240), so 80 and 150 put the
    // pointer at (400, 390).
    m.x = 400 - 320; // into the readme zone (352..463, 360..399)
    m.y = 390 - 240;
    HeadlessQueueMouse(m, 2);
    PlatEvent close{kPlatEventQuit, 0, 0};
    HeadlessQueueEvent(close, 4);
    EXPECT_EQ(RunLauncher(), kLauncherQuit);
    // A pixel of the readme zone away from the pointer and the label.
    const int x = 356, y = 362;
    // The lit picture is counted from the zone's top-left corner (352, 360), with rows kZoneWidth
    // long. So (356, 362) is entry 2 * kZoneWidth + 4, while the background uses rows
    // kLauncherWidth long.
    EXPECT_EQ(HeadlessPixel(x, y), art.lit[kZoneReadme].pixels[size_t(y - 360) * kZoneWidth + (x - 352)]);
    EXPECT_NE(HeadlessPixel(x, y), art.background.pixels[size_t(y) * kLauncherWidth + x]);
    // The pointer's tip is black at the pointer's place.
    EXPECT_EQ(HeadlessPixel(400, 390), 0);
}

// Continue without a saved game neither lights nor acts, and it is drawn
// greyed from the first frame; with a saved game it is the unlit button
// like the others.
TEST_F(LauncherRunTest, ContinueLooksUnavailableWithoutASavedGame) {
    HeadlessSetLayout(kLayout565);
    LauncherArt art;
    MakeLauncherArt(kLayout565, &art);
    const ZonePlace& c = kZonePlaces[kZoneContinue];
    for (bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "a saved game" : "no saved game");
        if (saved) SetFlag(kFlagTimedTalkRunning);
        else ClearFlag(kFlagTimedTalkRunning);
        PlatEvent close{kPlatEventQuit, 0, 0};
        // The quit event is timed from the current frame count, so each pass of the loop gets
        // three more frames whatever the earlier passes presented.
        HeadlessQueueEvent(close, HeadlessPresentCount() + 3);
        EXPECT_EQ(RunLauncher(), kLauncherQuit);
        int asUnavailable = 0, asBackground = 0;
        for (int y = 0; y < kZoneHeight; ++y)
            for (int x = 0; x < kZoneWidth; ++x) {
                const uint16_t p = HeadlessPixel(c.left + x, c.top + y);
                asUnavailable += p == art.unavailable.pixels[size_t(y) * kZoneWidth + x] ? 1 : 0;
                asBackground += p == art.background.pixels[size_t(c.top + y) * kLauncherWidth + c.left + x] ? 1 : 0;
            }
        const int all = kZoneWidth * kZoneHeight;
        // The expected picture must match every pixel of the zone, and the other picture fewer
        // than half, so a near-copy of the wrong art fails.
        EXPECT_EQ(saved ? asBackground : asUnavailable, all);
        EXPECT_LT(saved ? asUnavailable : asBackground, all / 2);
    }
}

// A readme or web page that no program on the desktop opens is said in one
// line above the buttons; an opener that works shows no line.
TEST_F(LauncherRunTest, AZoneNoProgramOpensSaysSoInOneLine) {
    const struct {
        bool works;
        int zone;
        const char* line;
    } cases[] = {
        {true, kZoneReadme, nullptr},
        {true, kZoneWebPage, nullptr},
        {false, kZoneReadme, kNoReadmeOpener},
        {false, kZoneWebPage, kNoWebPageOpener},
    };
    LauncherArt art;
    MakeLauncherArt(kLayout565, &art);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.works ? "an opener" : "no opener") + (c.zone == kZoneReadme ? ", readme" : ", web page"));
        // Each case resets the headless platform and the shell, so no opener setting, notice or
        // frame count carries over from the case before.
        HeadlessReset();
        ResetShell();
        HeadlessSetLayout(kLayout565);
        UseInstallFolder();
        HeadlessSetOpenerWorks(c.works);
        QueueLauncherChoice(c.zone);
        PlatEvent close{kPlatEventQuit, 0, 0};
        HeadlessQueueEvent(close, 8);
        EXPECT_EQ(RunLauncher(), kLauncherQuit);
        EXPECT_EQ(gLauncher.notice, c.line);
        int ink = 0;
        // Counts the pixels that differ from the background in a 16-row band across the whole
        // width. A shown line must ink at least 300 of them; with no line, none may differ.
        for (int y = kLauncherNoticeTop; y < kLauncherNoticeTop + 16; ++y)
            for (int x = 0; x < kLauncherWidth; ++x)
                ink += HeadlessPixel(x, y) != art.background.pixels[size_t(y) * kLauncherWidth + x] ? 1 : 0;
        if (c.line) EXPECT_GE(ink, 300) << "the line";
        else EXPECT_EQ(ink, 0);
    }
}

TEST_F(LauncherRunTest, AButtonHeldWhenTheLauncherOpensIsNoClick) {
    PlatMouseState m{};
    // (240, 380) lies in new game (184..295, 360..399) with the button already down. The run must
    // still end with the queued quit, not with new game.
    m.x = 240 - 320; // over new game, button already down
    m.y = 380 - 240;
    m.button[0] = 0x80;
    HeadlessQueueMouse(m);
    PlatEvent close{kPlatEventQuit, 0, 0};
    HeadlessQueueEvent(close, 3);
    EXPECT_EQ(RunLauncher(), kLauncherQuit);
}

TEST_F(LauncherRunTest, WithoutAWindowTheGameStartsAsForANewGame) {
    HeadlessSetDisplayOpenFails(true);
    // With no window the launcher returns new game at once and presents no frame.
    EXPECT_EQ(RunLauncher(), kLauncherNewGame);
    EXPECT_EQ(HeadlessPresentCount(), 0u);
}

TEST_F(LauncherRunTest, TheStartSoundPlaysBeforeTheLauncherAndQuitEndsTheProgram) {
    UseInstallFolder();
    QueueLauncherChoice(kZoneQuit);
    // The start sound is played first and the zone sound second. Quit leaves no game in play, the
    // display closed and no message box.
    EXPECT_EQ(WinMain(""), 0);
    ASSERT_GE(gLauncher.soundsPlayed.size(), 2u);
    EXPECT_EQ(gLauncher.soundsPlayed[0], kLauncherSoundStart);
    EXPECT_EQ(gLauncher.soundsPlayed[1], kLauncherSoundZone);
    EXPECT_FALSE(IsFlag(kFlagGameInPlay));
    EXPECT_FALSE(PlatDisplayIsOpen());
    EXPECT_TRUE(HeadlessMessageBoxes().empty());
}

TEST(LauncherArtTest, SoundsAreWholeWaveFiles) {
    for (int id : {kLauncherSoundZone, kLauncherSoundStart}) {
        std::vector<uint8_t> wave = MakeLauncherSound(id);
        // A wave needs more than the 44 bytes of a plain header. The 32-bit size stored at bytes
        // 4..7, low byte first, counts everything after those first 8 bytes.
        ASSERT_GT(wave.size(), 44u);
        EXPECT_EQ(std::string(wave.begin(), wave.begin() + 4), "RIFF");
        // The top byte is cast before the 24-bit shift, because a byte of 128 or more shifted that
        // far as an int would overflow it.
        uint32_t riff = wave[4] | (wave[5] << 8) | (wave[6] << 16) | (uint32_t(wave[7]) << 24);
        EXPECT_EQ(riff, wave.size() - 8);
    }
}

TEST(LauncherArtTest, LayoutPixelPlacesEachChannel) {
    EXPECT_EQ(LayoutPixel(kLayout555, 0x7C00), 0x7C00);
    // Red and green each move up one bit for 565, and full green 31 becomes full 63, so white
    // 0x7FFF becomes 0xFFFF. Blue stays where it is.
    EXPECT_EQ(LayoutPixel(kLayout565, 0x7C00), 0xF800);
    EXPECT_EQ(LayoutPixel(kLayout565, 0x03E0), 0x07E0);
    EXPECT_EQ(LayoutPixel(kLayout565, 0x001F), 0x001F);
    EXPECT_EQ(LayoutPixel(kLayout565, 0x7FFF), 0xFFFF);
}

} // namespace
