// The queue of turns as the tests read and fill it.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "battle/turn/attack_order.h"
#include "tests/battle/role/role_fixture.h"

// The ids in the attack queue, front first.
inline std::vector<int> QueuedIds() {
    std::vector<int> ids;
    for (const AttackOrderEntry& e : gAttackOrder) {
        if (e.id == -1) break;
        ids.push_back(e.id);
    }
    return ids;
}

// The roles' battle with the queue read by id and filled at its end.
class AttackQueueTest : public RoleTest {
protected:
    static std::vector<int> Ids() { return QueuedIds(); }
    // `ids` added at the end of the queue, each one taken.
    static void Queue(std::initializer_list<int> ids) {
        for (int id : ids) ASSERT_EQ(AddToAttackOrder(1, id), 1) << id;
    }
};
