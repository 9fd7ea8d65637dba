// Scenes of the scene file written by hand: enemies of one monster standing
// at the home points given, and the scenes written as an install's
// "battle.ffd".
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/file_writer.h"
#include "tools/scene_writer.h"

// A scene of enemies of `monster`, enemy i at homes[i].
inline BattleSceneRecord EnemiesAt(uint16_t monster, const std::vector<std::pair<int, int>>& homes) {
    BattleSceneRecord r{};
    r.enemyCount = uint16_t(homes.size());
    for (size_t i = 0; i < homes.size(); ++i) {
        r.monsterId[i] = monster;
        r.homeX[i] = uint16_t(homes[i].first);
        r.homeY[i] = uint16_t(homes[i].second);
    }
    return r;
}

// Writes `scenes` (by battle number) as the "battle.ffd" of the install
// folder `install` (a path ending in its separator); whether it was written.
inline bool WriteScenes(const std::string& install, const std::map<uint16_t, std::vector<BattleSceneRecord>>& scenes) {
    return WriteBytesToFile((install + "battle.ffd").c_str(), BuildBattleFfd(scenes));
}
