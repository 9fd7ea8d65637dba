// The fixture of the script pins: two slimes (homes (120, 200) and
// (160, 260)) and member 0 alone (home (527, 287)), the script assembled
// into "figtalk.dat" and run one instruction per call over battle 1.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "battle/script/fight_script.h"
#include "platform/headless/headless.h"
#include "tests/battle/script/fight_script_fixture.h"
#include "world/story_flags.h"

namespace script_ops {

using fight_scene::kSlime;
using fight_scene::kSlimeLife;

class ScriptPinTest : public fight_scene::Fixture {
protected:
    ScriptPinTest() : Fixture("scriptpins") {}

    // Assembles the source into the install and loads battle 1, flag 9
    // clear.
    void Load(const std::string& source) {
        ClearFlag(9);
        Fixture::Load(source);
    }
    // Loads battle 1 with one instruction followed by "setflag 9" and a
    // parked fight.
    void LoadOne(const std::string& line) {
        ClearFlag(9);
        Load("battle 1\n  " + line + "\n  setflag 9\n  fight 0\n");
    }
    // Calls until story flag 9 is set or `limit` calls; the number of calls.
    static int CallsToFlag9(int limit = 20000) {
        int calls = 0;
        while (calls < limit && !IsFlag(9) && FigScriptState().running) {
            RunFightScript();
            ++calls;
        }
        return calls;
    }
    static std::vector<HeadlessMessageBox> ScriptBoxes() {
        std::vector<HeadlessMessageBox> out;
        for (const auto& b : HeadlessMessageBoxes())
            if (!MissingArt(b)) out.push_back(b);
        return out;
    }
    static void Home(const Role& r, int16_t* x, int16_t* y) { r.GetHomePos(x, y); }
};

}  // namespace script_ops
