// The call-by-call trace of the battle script: after each call the opcode
// at the pc and its stay, the frames the call presented (each with the live
// word it ran with), the live and stop words, the call's result and the
// sound effects it played.
#pragma once

#include <string>
#include <vector>

#include "base/settings.h"
#include "battle/battle_services.h"
#include "draw/display.h"
#include "platform/headless/headless.h"
#include "tests/battle/script/script_op_fixture.h"
#include "tests/support/sound_recorder.h"

namespace script_trace {

class TraceTest : public script_ops::ScriptPinTest {
protected:
    // The display is open, so each battle frame is presented.
    void SetUp() override {
        ScriptPinTest::SetUp();
        ASSERT_EQ(gDisplay.InitDDraw("KYV3", kModeFullScreen, 640, 480, 16), 1);
    }
    void TearDown() override {
        HeadlessSetPresentHook(nullptr);
        live_ = nullptr;
        gDisplay.ReleaseDDraw();
        ScriptPinTest::TearDown();
    }
    // One call as "op/stay [live at each frame] L<live> S<stop> =<result>",
    // with " sfx<id>:<volume>" for each sound played.
    static std::string Call() {
        std::vector<uint32_t> live;
        live_ = &live;
        HeadlessSetPresentHook(&OnPresent);
        SoundRecorder sounds;
        const int result = RunFightScript();
        HeadlessSetPresentHook(nullptr);
        live_ = nullptr;
        const FigScriptView v = FigScriptState();
        std::string s = std::to_string(v.op) + "/" + std::to_string(v.stayFrames) + " [";
        for (uint32_t l : live) s += std::to_string(l);
        s += "] L" + std::to_string(gBattleLive) + " S" + std::to_string(Stop) + " =" + std::to_string(result);
        for (const HeardSound& h : sounds.sounds) s += " sfx" + std::to_string(h.id) + ":" + std::to_string(h.volume);
        return s;
    }
    // `n` calls, their traces joined by " | ".
    static std::string Calls(int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += (i ? " | " : "") + Call();
        return s;
    }

private:
    static inline std::vector<uint32_t>* live_ = nullptr;
    static void OnPresent(uint32_t) {
        if (live_) live_->push_back(gBattleLive);
    }
};

}  // namespace script_trace
