// Where each acting instruction puts its actor in the turn queue (at the
// front or at the end) and with which kind; the enemy's script target
// marks of the scripted attacks.
#include "tests/battle/script/script_trace_fixture.h"

#include "battle/battle_state.h"
#include "battle/role/mon_battle.h"
#include "battle/turn/attack_order.h"

namespace script_trace {
namespace {

// The queue as "id:kind:party command set" entries.
std::string Queue() {
    std::string s;
    for (const AttackOrderEntry& e : gAttackOrder) {
        if (e.id == -1) break;
        s += (s.empty() ? "" : " ") + std::to_string(e.id) + ":" + std::to_string(e.kind) + ":" +
             std::to_string(e.manCommandSet);
    }
    return s;
}

TEST_F(TraceTest, EachActingInstructionQueuesItsActorInItsPlace) {
    const struct {
        const char* line;
        const char* queue;
        int32_t current;    // the current actor after the call
        uint16_t kind;      // and its kind
        uint16_t target;    // enemy 0's script target after the call
        int32_t commandSet; // member 20's stored command set word after the call
    } cases[] = {
        {"attack 0 20", "0:2:0 1:2:0", -1, 0, 0x8000, 7},    {"attack 0 1", "0:2:0 1:2:0", -1, 0, 0x8001, 7},
        {"use 7 0 20", "1:2:0 0:2:0", -1, 0, 0x4000, 7},     {"monattack 7 0 20", "0:1:0 1:2:0", -1, 0, 0x7777, 7},
        {"frontact 0 3", "0:2:0 1:2:0", -1, 0, 0x7777, 7},   {"frontact 20 3", "20:1:7 1:2:0", -1, 0, 0x7777, 0},
        {"playact 20 3", "20:1:1 1:2:0", -1, 0, 0x7777, 0},  {"playact 0 3", "1:2:0", -1, 0, 0x7777, 7},
        {"actnow 20 3", "20:1:7 1:2:0", -1, 0, 0x7777, 0},   {"attack 20 0", "1:2:0", -1, 0, 0x7777, 7},
        {"capture 20 0", "", 20, 1, 0x7777, 7},              {"counter 0", "0:2:0 1:2:0", -1, 0, 0x8000, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        LoadOne(c.line);
        gMonBattle.triggerHold = 1;  // the queue is never taken from
        for (AttackOrderEntry& e : gAttackOrder) e = EmptyOrderEntry();
        gCurRole = EmptyOrderEntry();
        ASSERT_EQ(InsertAttackOrder(2, 1, 0), 1);
        for (uint16_t& t : gMonScriptTarget) t = 0x7777;
        gLastActorId = 20;
        gManCommands[0].commandSet = 7;
        RunFightScript();
        gMonBattle.triggerHold = 0;
        EXPECT_EQ(Queue(), c.queue);
        EXPECT_EQ(gCurRole.id, c.current);
        if (c.current != -1) EXPECT_EQ(gCurRole.kind, c.kind);
        EXPECT_EQ(gManCommands[0].commandSet, c.commandSet);
        if (c.target != 0x7777 || std::string(c.line).rfind("monattack", 0) != 0)
            EXPECT_EQ(gMonScriptTarget[0], c.target);
        else
            EXPECT_NE(gMonScriptTarget[0] & 0xC000, 0);
        EXPECT_EQ(gMonScriptTarget[1], 0x7777);
    }
}

}  // namespace
}  // namespace script_trace
