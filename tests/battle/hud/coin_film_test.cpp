// The coin spin filmed: its phases, speed, zoom and sounds on the frames
// they change, the act parameter it shows the result with, and every
// frame's pictures and screen folded into one digest.
#include <cstdio>
#include <string>
#include <vector>

#include "base/random.h"
#include "battle/hud/battle_hud.h"
#include "battle/hud/hud_state.h"
#include "tests/battle/hud/hud_film_fixture.h"
#include "tests/support/sound_recorder.h"

namespace hud_film {
namespace {

class CoinFilm : public HudFilmTest {
protected:
    // Runs the spin to its end (at most 400 frames): the frames where
    // something changed or sounded, and the digest of all frames.
    static std::vector<std::string> Spin(uint64_t* digest) {
        std::vector<std::string> out;
        uint64_t h = 1469598103934665603ull;
        int phase = -1, speed = -1;
        for (int f = 1; f <= 400; ++f) {
            SoundRecorder heard;
            int done = 0;
            const Shot s = Frame([&] { done = RunCoinSpin(); });
            std::string sounds;
            for (const HeardSound& e : heard.sounds) sounds += " s" + std::to_string(e.id);
            if (gHud.coinPhase != phase || gHud.coinSpeed != speed || !sounds.empty() || done) {
                char line[128];
                std::snprintf(line, sizeof line, "%d: phase %d speed %d zoom %d frames %d qq %u%s%s", f,
                              int(gHud.coinPhase), int(gHud.coinSpeed), int(gHud.coinZoom), int(gHud.coinFrames),
                              unsigned(gHudActs.coin[0].qq), sounds.c_str(), done ? " done" : "");
                out.push_back(line);
            }
            phase = gHud.coinPhase;
            speed = gHud.coinSpeed;
            const std::string calls = CallsText(s.calls);
            for (char c : calls) h = (h ^ uint8_t(c)) * 1099511628211ull;
            h = (h ^ s.screen) * 1099511628211ull;
            if (done) break;
        }
        *digest = h;
        return out;
    }
};

// The coin zooms in over 8 frames, ticks (46) every 8 frames and doubles
// its speed every 25 until it passes 63 on frame 150 (279): the result,
// act parameter 1 + the outcome, shows for 30 frames; then (407) it zooms
// away by 60 a frame until 1024, 18 frames more.
TEST_F(CoinFilm, AWonSpinAndTheOneAfterIt) {
    struct Case {
        int32_t wins;
        int qq;  // the result's act parameter
        int32_t winsAfter;
        uint64_t digest;
    };
    // Without a win the outcome is drawn from the random numbers (1, a win,
    // with this seed); after one it is always 0.
    const Case cases[] = {
        {0, 2, 1, 0x3c5b5d71e743a2a7ull},
        {1, 1, 1, 0xa79f29d5d1817687ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wins);
        ResetBattleHud();
        ResetRandom();
        InitRandom(77);
        gHud.coinWins = c.wins;
        std::vector<std::string> want = {
            "1: phase 0 speed 1 zoom 128 frames 1 qq 0",
            "8: phase 0 speed 1 zoom 1024 frames 8 qq 0 s46",
            "16: phase 0 speed 1 zoom 1024 frames 16 qq 0 s46",
            "24: phase 0 speed 1 zoom 1024 frames 24 qq 0 s46",
            "25: phase 0 speed 2 zoom 1024 frames 25 qq 0",
            "32: phase 0 speed 2 zoom 1024 frames 32 qq 0 s46",
            "40: phase 0 speed 2 zoom 1024 frames 40 qq 0 s46",
            "48: phase 0 speed 2 zoom 1024 frames 48 qq 0 s46",
            "50: phase 0 speed 4 zoom 1024 frames 50 qq 0",
            "56: phase 0 speed 4 zoom 1024 frames 56 qq 0 s46",
            "64: phase 0 speed 4 zoom 1024 frames 64 qq 0 s46",
            "72: phase 0 speed 4 zoom 1024 frames 72 qq 0 s46",
            "75: phase 0 speed 8 zoom 1024 frames 75 qq 0",
            "80: phase 0 speed 8 zoom 1024 frames 80 qq 0 s46",
            "88: phase 0 speed 8 zoom 1024 frames 88 qq 0 s46",
            "96: phase 0 speed 8 zoom 1024 frames 96 qq 0 s46",
            "100: phase 0 speed 16 zoom 1024 frames 100 qq 0",
            "104: phase 0 speed 16 zoom 1024 frames 104 qq 0 s46",
            "112: phase 0 speed 16 zoom 1024 frames 112 qq 0 s46",
            "120: phase 0 speed 16 zoom 1024 frames 120 qq 0 s46",
            "125: phase 0 speed 32 zoom 1024 frames 125 qq 0",
            "128: phase 0 speed 32 zoom 1024 frames 128 qq 0 s46",
            "136: phase 0 speed 32 zoom 1024 frames 136 qq 0 s46",
            "144: phase 0 speed 32 zoom 1024 frames 144 qq 0 s46",
            "150: phase 1 speed 1 zoom 1024 frames 0 qq %d s279",
            "180: phase 2 speed 1 zoom 0 frames 30 qq 3 s407",
            "198: phase 2 speed 1 zoom 1080 frames 48 qq 0 done",
        };
        char result[64];
        std::snprintf(result, sizeof result, want[24].c_str(), c.qq);
        want[24] = result;
        uint64_t digest = 0;
        const std::vector<std::string> lines = Spin(&digest);
        EXPECT_EQ(lines, want);
        EXPECT_EQ(digest, c.digest) << std::hex << digest;
        EXPECT_EQ(gHud.coinWins, c.winsAfter);
        EXPECT_EQ(gHud.coinStarted, 0);
        EXPECT_EQ(gHudActs.coin[0].act, 0);
        EXPECT_EQ(gHudActs.coin[1].act, 0);
    }
}

}  // namespace
}  // namespace hud_film
