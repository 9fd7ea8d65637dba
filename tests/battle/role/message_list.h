// The battle's message queue as a list, front first: the texts, and the
// flags of each message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/screen/battle_messages.h"

inline std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const BattleMessage* m = gBattleMsgs; m != nullptr; m = m->next) texts.emplace_back(m->text);
    return texts;
}

inline std::vector<uint32_t> MessageFlags() {
    std::vector<uint32_t> flags;
    for (const BattleMessage* m = gBattleMsgs; m != nullptr; m = m->next) flags.push_back(m->flags);
    return flags;
}
