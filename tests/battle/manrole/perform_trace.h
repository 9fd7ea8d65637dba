// Member performances on a screen, traced frame by frame: for every call of
// a performer, its result, every picture it drew (number, frame, point,
// flags, alpha, tints), every sound it played (id, volume, pan) and the
// performer's words. Tests pin whole traces, so a change to any act, point,
// wait, sound or phase of a performance shows.
//
// The install: the fixture's picture 1 (20 x 40, hot spot (4, 40)) for the
// member's acts; picture 6001 (10 x 10, frames 0 and 1) for the effects,
// hot spot (5, 10).
#pragma once
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battle/manrole/perform_steps.h"
#include "battle/role/role_act.h"
#include "battle/screen/battle_tint.h"
#include "media/sound_bank.h"
#include "tests/battle/role/role_screen_fixture.h"
#include "tests/battle/role/scripted_random.h"

namespace perform_trace {

constexpr uint16_t kEffectPicture = 6001;

class PerformTraceTest : public RoleScreenTest {
protected:
    void SetUp() override {
        RoleScreenTest::SetUp();
        WriteEffectPictures();
        gSfxVolume = 7;
    }

    void WriteEffectPictures() {
        ASSERT_TRUE(WriteBytesToFile(
            (install_ / "all_magic.tsw").c_str(),
            BuildTswPack({{1, 16, {}, {Solid(10, 10, 0x001F), Solid(10, 10, 0x0010)}}})));
        MakePackPath(install_.Path().c_str());
        OpenTswPacks();
    }
    // Effect sets (6001..8999) by set: act streams by act number.
    void Effects(const std::map<uint16_t, std::map<int, const char*>>& sets) {
        std::vector<PackEntryData> entries;
        for (const auto& [set, streams] : sets) entries.push_back({uint16_t(set - 6000), Entry(streams)});
        ASSERT_TRUE(WriteBytesToFile((install_ / "all_magic.act").c_str(), BuildActPack(entries)));
        ResetActPacks();
    }

    // The member at (500, 300) (drawn mirrored, as the party is), the enemy
    // at (100, 300).
    ManRole& Actor() {
        ManRole& m = PlacedMember(0, 500, 300);
        m.command = 4;
        m.skillAmount = 100;
        m.performPhase = 0;
        m.performFrames = 0;
        m.performHits = 0;
        m.performCounter = 0;
        m.acting = 0;
        return m;
    }

    static std::string Draw(const DrawCallInfo& d) {
        char s[160];
        std::snprintf(s, sizeof s, " d%u.%u@%d,%d/%u/%d", unsigned(d.number), unsigned(d.frame), int(d.x), int(d.y),
                      unsigned(d.flags), int(d.alpha));
        std::string out = s;
        if (d.tintRed != 0 || d.tintGreen != 0 || d.tintBlue != 0) {
            std::snprintf(s, sizeof s, "t%d,%d,%d", int(d.tintRed), int(d.tintGreen), int(d.tintBlue));
            out += s;
        }
        return out;
    }
    static std::string Sound(const HeardSound& h) {
        char s[64];
        std::snprintf(s, sizeof s, " s%d.%d.%d", h.id, h.volume, h.pan);
        return s;
    }

    // Calls `step` until it gives 1 (or `limit` calls); a line a call: the
    // result, the draws, the sounds and `words()` after the call.
    static std::vector<std::string> Trace(const std::function<int()>& step, const std::function<std::string()>& words,
                                          int limit = 80) {
        std::vector<std::string> lines;
        for (int call = 0; call < limit; ++call) {
            DrawRecorder drawn;
            SoundRecorder heard;
            const int r = step();
            std::string line = std::to_string(r) + ":";
            for (const DrawCallInfo& d : drawn.calls) line += Draw(d);
            for (const HeardSound& h : heard.sounds) line += Sound(h);
            line += " |" + words();
            lines.push_back(line);
            if (r == 1) break;
        }
        return lines;
    }

    // The performer's words after a call.
    static std::string Words(const ManRole& m) {
        char s[200];
        std::snprintf(s, sizeof s, " ph%x fr%u ct%d h%u a%u", unsigned(m.performPhase), unsigned(m.performFrames),
                      int(m.performCounter), unsigned(m.performHits), unsigned(m.acting));
        return s;
    }

    // Compares a trace; on a mismatch the whole trace is printed as a table.
    static void ExpectTrace(const std::vector<std::string>& got, const std::vector<std::string>& want) {
        EXPECT_EQ(got, want);
        if (got != want) {
            std::string table = "\n";
            for (const std::string& l : got) table += "        \"" + l + "\",\n";
            ADD_FAILURE() << "the trace:" << table;
        }
    }
};

}  // namespace perform_trace
