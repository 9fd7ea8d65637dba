// The queue of turns.
#include <vector>

#include "tests/battle/turn/attack_queue_fixture.h"

namespace {

using AttackOrderTest = AttackQueueTest;

// Position 0 puts the new id before every queued one, and -1 puts it after the last. The return is
// 1 when an entry was added and 0 when it was not.
TEST_F(AttackOrderTest, InsertAtTheFrontOrTheEnd) {
    Queue({3, 21});
    EXPECT_EQ(InsertAttackOrder(1, 22, 0), 1);
    EXPECT_EQ(Ids(), (std::vector<int>{22, 3, 21}));
    // ResetAttackOrder empties the queue, so the second half starts again from 3, 21.
    ResetAttackOrder();
    Queue({3, 21});
    InsertAttackOrder(1, 22, -1);
    EXPECT_EQ(Ids(), (std::vector<int>{3, 21, 22}));
    EXPECT_EQ(InsertAttackOrder(1, 3, 0), 0);  // already queued: unchanged
    EXPECT_EQ(Ids(), (std::vector<int>{3, 21, 22}));
}

// Member id 22 draws on stored command slot 2 and enemy id 4 on slot 4. The new entry copies the
// stored set flag, extra value and ALk, and the slot is then zeroed so the same command is not
// queued again.
TEST_F(AttackOrderTest, StoredCommandsAreCopiedAndZeroed) {
    gManCommands[2] = StoredCommand{1, 1, 0, 405, 3};
    InsertAttackOrder(1, 22, 0);
    EXPECT_EQ(gAttackOrder[0].manCommandSet, 1);
    EXPECT_EQ(gAttackOrder[0].extra, 405);
    EXPECT_EQ(gAttackOrder[0].ALk, 3);
    EXPECT_EQ(gManCommands[2].commandSet, 0);
    gMonCommands[4] = StoredCommand{1, 0, 1, 7, 1};
    EXPECT_EQ(AddToAttackOrder(2, 4), 1);
    EXPECT_EQ(gAttackOrder[1].kind, 2);
    EXPECT_EQ(gAttackOrder[1].monCommandSet, 1);
    EXPECT_EQ(gAttackOrder[1].sideFlag, 1);
    EXPECT_EQ(gMonCommands[4].extra, 0);
    EXPECT_EQ(AddToAttackOrder(2, 4), 0);  // never queued twice
    // Kind 3 is refused here with 0.
    EXPECT_EQ(AddToAttackOrder(3, 5), 0);
}

TEST_F(AttackOrderTest, RemovalMovesUpAndEmptyEntriesAreAlike) {
    Queue({1, 2, 3});
    RemoveFromAttackOrder(1);
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3}));
    RemoveFromAttackOrder(9);
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3}));
    // A slot freed by the shift matches a reset entry: id -1 with ALk and kind 0.
    const AttackOrderEntry& last = gAttackOrder[kAttackOrderSize - 1];
    EXPECT_EQ(last.id, -1);
    EXPECT_EQ(last.ALk, 0);
    EXPECT_EQ(last.kind, 0);
}

TEST_F(AttackOrderTest, AFullQueueRefusesEveryInsertion) {
    for (int id = 0; id < kAttackOrderSize; ++id) ASSERT_EQ(AddToAttackOrder(1, id < 20 ? id : id), 1);
    EXPECT_EQ(AddToAttackOrder(1, 31), 0);
    EXPECT_EQ(InsertAttackOrder(1, 40, 0), 0);
    EXPECT_EQ(InsertAttackOrder(2, 41, 0), 0);
    EXPECT_EQ(gAttackOrder[0].id, 0);
    AttackOrderEntry out;
    // Popping takes the front entry and shifts the rest up, so the last slot is empty again.
    PopAttackOrder(&out);
    EXPECT_EQ(out.id, 0);
    EXPECT_EQ(gAttackOrder[kAttackOrderSize - 1].id, -1);
}

}  // namespace
