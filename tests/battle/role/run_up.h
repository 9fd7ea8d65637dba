// The first member's run-up as the tests here start it: no state, a fresh
// act player, command 200 (the run-up) with second command 3.
#pragma once

#include "tests/battle/role/role_screen_fixture.h"

namespace defeat_run {

inline void StartRunUp(ManRole& m) {
    m.state = 0;
    m.player = ActPlayerState{};
    m.command = 200;
    m.subCommand = 3;
}

}  // namespace defeat_run
