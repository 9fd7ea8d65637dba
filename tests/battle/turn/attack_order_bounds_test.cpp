// The queue of turns at its bounds: which side a turn aims at, what each
// way in copies, where an insertion lands, a full queue, the pop past held
// members, and the waiting list.
#include <vector>

#include "tests/battle/turn/attack_queue_fixture.h"

namespace {

// Each test starts and ends on an emptied queue; the tear-down also clears every party status,
// which the pop tests set to kStatusHeld.
class AttackOrderPinsTest : public AttackQueueTest {
protected:
    void SetUp() override {
        AttackQueueTest::SetUp();
        ResetAttackOrder();
    }
    // Ids past the combatants (100 and up) never stay queued for a later test.
    void TearDown() override {
        ResetAttackOrder();
        for (ManRole& r : gManRoles) r.status = 0;
        AttackQueueTest::TearDown();
    }
    // An empty entry given only an id and the two command sets that the aim cases vary.
    static AttackOrderEntry Entry(int id, int32_t man, int32_t mon) {
        AttackOrderEntry e = EmptyOrderEntry();
        e.id = id;
        e.manCommandSet = man;
        e.monCommandSet = mon;
        return e;
    }
};

TEST_F(AttackOrderPinsTest, TheSideATurnAimsAtFollowsTheActorsCommandSet) {
    struct Case {
        int id;
        int32_t man, mon;
        bool party;
    };
    // Ids 0 to 19 aim at the party unless their monCommandSet is nonzero, ignoring the man set (0
    // with mon 1 is false); ids 20 to 29 aim at the party only when their manCommandSet is nonzero
    // (29 with man 2 is true); negative ids never do, whatever the sets.
    const Case cases[] = {
        {-1, 0, 0, false}, {-1, 1, 0, false}, {0, 0, 0, true},   {0, 0, 1, false}, {0, 1, 0, true},
        {19, 0, 0, true},  {19, 0, 2, false}, {20, 0, 0, false}, {20, 1, 0, true}, {20, 0, 1, false},
        {29, 2, 0, true},  {29, 0, 1, false}, {-5, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " man " << c.man << " mon " << c.mon);
        EXPECT_EQ(TurnAimsAtParty(Entry(c.id, c.man, c.mon)), c.party);
    }
}

// Modes 1 and 2 queue an entry of that kind; 0, 3 and -1 queue nothing and return 0. Only mode 2
// with an enemy id, 0 to 19, moves that enemy's stored command into the entry and clears the
// store; id 20 in mode 2 is queued bare.
TEST_F(AttackOrderPinsTest, OnlyModeTwoCopiesAnEnemysStoredCommand) {
    struct Case {
        int mode, id;
        int queued;
        uint16_t kind;
        bool copied;
    };
    const Case cases[] = {
        {1, 4, 1, 1, false}, {2, 4, 1, 2, true},   {2, 0, 1, 2, true},  {2, 19, 1, 2, true},
        {2, 20, 1, 2, false}, {0, 4, 0, 0, false}, {3, 4, 0, 0, false}, {-1, 4, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " id " << c.id);
        ResetAttackOrder();
        // k is the actor's own store for enemy ids and slot 0 otherwise, so a party id shows slot
        // 0 left alone.
        const int k = c.id < 20 ? c.id : 0;
        // The checks below read these values back in the entry as monCommandSet, wholeSide and
        // sideFlag 1, extra 405 and ALk 3.
        gMonCommands[k] = StoredCommand{1, 1, 1, 405, 3};
        // The party store holds different numbers, 406 and 4, so any copy taken from it would
        // show.
        gManCommands[0] = StoredCommand{1, 1, 1, 406, 4};
        EXPECT_EQ(AddToAttackOrder(c.mode, c.id), c.queued);
        const AttackOrderEntry& e = gAttackOrder[0];
        if (!c.queued) {
            EXPECT_EQ(e.id, -1);
            EXPECT_EQ(gMonCommands[k].extra, 405);
            continue;
        }
        EXPECT_EQ(e.id, c.id);
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.manCommandSet, 0);
        EXPECT_EQ(gManCommands[0].extra, 406) << "a party command is never taken this way";
        if (c.copied) {
            EXPECT_EQ(e.monCommandSet, 1);
            EXPECT_EQ(e.wholeSide, 1);
            EXPECT_EQ(e.sideFlag, 1);
            EXPECT_EQ(e.extra, 405);
            EXPECT_EQ(e.ALk, 3);
            EXPECT_EQ(gMonCommands[k].commandSet, 0);
            EXPECT_EQ(gMonCommands[k].wholeSide, 0);
            EXPECT_EQ(gMonCommands[k].sideFlag, 0);
            EXPECT_EQ(gMonCommands[k].extra, 0);
            EXPECT_EQ(gMonCommands[k].targetCount, 0);
        } else {
            EXPECT_EQ(e.monCommandSet, 0);
            EXPECT_EQ(e.wholeSide, 0);
            EXPECT_EQ(e.sideFlag, 0);
            EXPECT_EQ(e.extra, 0);
            EXPECT_EQ(e.ALk, 0);
            EXPECT_EQ(gMonCommands[k].extra, 405);
        }
    }
}

// Positions 0 to 3 land there and push the rest back; position 4, one past the three queued, any
// negative position and 30 all append at the end.
TEST_F(AttackOrderPinsTest, AnInsertionLandsAtItsPlaceOrAtTheEnd) {
    struct Case {
        int pos;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {0, {9, 1, 2, 3}}, {1, {1, 9, 2, 3}}, {2, {1, 2, 9, 3}},  {3, {1, 2, 3, 9}},
        {4, {1, 2, 3, 9}}, {-1, {1, 2, 3, 9}}, {-2, {1, 2, 3, 9}}, {30, {1, 2, 3, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pos " << c.pos);
        ResetAttackOrder();
        Queue({1, 2, 3});
        EXPECT_EQ(InsertAttackOrder(2, 9, c.pos), 1);
        EXPECT_EQ(Ids(), c.ids);
        // The entry after the four stays empty, so the queue still ends right after them.
        EXPECT_EQ(gAttackOrder[4].id, -1);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(gAttackOrder[i].kind, gAttackOrder[i].id == 9 ? 2 : 1) << i;
    }
}

// Kind 1 with a party id, 20 to 29, moves gManCommands[id - 20] into the entry and zeroes that
// store's extra; ids 19 and 30 copy nothing. Kind 1 clears both order marks whatever the id, kinds
// 2 and 3 keep them, and no kind copies an enemy store.
TEST_F(AttackOrderPinsTest, KindOneTakesAPartyIdsStoredCommandAndClearsTheMarks) {
    struct Case {
        int kind, id;
        bool copied;
        bool marksCleared;
    };
    const Case cases[] = {
        {1, 20, true, true},   {1, 29, true, true},  {1, 19, false, true},
        {1, 30, false, true},  {2, 20, false, false}, {3, 25, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " id " << c.id);
        ResetAttackOrder();
        for (StoredCommand& s : gManCommands) s = StoredCommand{1, 1, 1, 77, 5};
        gMonCommands[0] = StoredCommand{1, 1, 1, 88, 6};  // stored right after the party's
        gOrder.sideMarked = 1;
        gOrder.targetsMarked = 1;
        EXPECT_EQ(InsertAttackOrder(c.kind, c.id, 0), 1);
        const AttackOrderEntry& e = gAttackOrder[0];
        EXPECT_EQ(e.id, c.id);
        EXPECT_EQ(e.kind, uint16_t(c.kind));
        EXPECT_EQ(e.monCommandSet, 0);
        EXPECT_EQ(e.manCommandSet, c.copied ? 1 : 0);
        EXPECT_EQ(e.wholeSide, c.copied ? 1 : 0);
        EXPECT_EQ(e.sideFlag, c.copied ? 1 : 0);
        EXPECT_EQ(e.extra, c.copied ? 77 : 0);
        EXPECT_EQ(e.ALk, c.copied ? 5 : 0);
        if (c.id >= 20 && c.id < 30) {
            EXPECT_EQ(gManCommands[c.id - 20].extra, c.copied ? 0 : 77);
        }
        // Even for id 30, one past the party's ten, the enemy store keeps its 88 and command set
        // 1.
        EXPECT_EQ(gMonCommands[0].extra, 88);
        EXPECT_EQ(gMonCommands[0].commandSet, 1);
        EXPECT_EQ(gOrder.sideMarked, c.marksCleared ? 0 : 1);
        EXPECT_EQ(gOrder.targetsMarked, c.marksCleared ? 0 : 1);
    }
}

// Ids 100 up to 100 + kAttackOrderSize - 2 fill all but one entry, and the insert at the front
// takes the last, pushing the final add to the array's end; from then on both ways in return 0 and
// queue nothing.
TEST_F(AttackOrderPinsTest, TheThirtiethEntryIsTakenAndTheThirtyFirstRefused) {
    for (int id = 0; id < kAttackOrderSize - 1; ++id) ASSERT_EQ(AddToAttackOrder(1, 100 + id), 1);
    EXPECT_EQ(InsertAttackOrder(1, 7, 0), 1);  // the last free entry
    EXPECT_EQ(gAttackOrder[0].id, 7);
    EXPECT_EQ(gAttackOrder[kAttackOrderSize - 1].id, 100 + kAttackOrderSize - 2);
    EXPECT_EQ(AddToAttackOrder(2, 8), 0);
    EXPECT_EQ(InsertAttackOrder(2, 8, -1), 0);
    EXPECT_FALSE(IsInAttackOrder(8));
    // Removing the id at the end frees that entry, so the next add lands in it.
    RemoveFromAttackOrder(100 + kAttackOrderSize - 2);
    EXPECT_EQ(gAttackOrder[kAttackOrderSize - 1].id, -1);
    EXPECT_EQ(AddToAttackOrder(2, 8), 1);
    EXPECT_EQ(gAttackOrder[kAttackOrderSize - 1].id, 8);
    // The last entry is found and removed like any other.
    EXPECT_TRUE(IsInAttackOrder(8));
    RemoveFromAttackOrder(8);
    EXPECT_FALSE(IsInAttackOrder(8));
    EXPECT_EQ(gAttackOrder[kAttackOrderSize - 2].id, 100 + kAttackOrderSize - 3);
}

// Id 5 at index 3 sits behind an empty index 2: the lookup misses it, removal leaves it, and an
// add fills index 2. Looking up -1, the empty id, finds nothing.
TEST_F(AttackOrderPinsTest, TheQueueEndsAtItsFirstEmptyEntry) {
    Queue({1, 2});
    gAttackOrder[3].id = 5;  // behind a hole: not part of the queue
    EXPECT_TRUE(IsInAttackOrder(2));
    EXPECT_FALSE(IsInAttackOrder(5));
    RemoveFromAttackOrder(5);
    EXPECT_EQ(gAttackOrder[3].id, 5);
    EXPECT_EQ(AddToAttackOrder(1, 6), 1);
    EXPECT_EQ(gAttackOrder[2].id, 6);
    EXPECT_FALSE(IsInAttackOrder(-1));
}

// Slots 0 to 9 become members, ids 20 to 29. The pop takes the first entry that is not a held
// party id and leaves the skipped ones in place: {29, 21, 0} with slots 9 and 1 held pops 0 and
// keeps 29, 21. Enemy ids and 30 are never skipped; when every entry is held, nothing is popped
// and the queue stays.
TEST_F(AttackOrderPinsTest, ThePopSkipsOnlyHeldPartyRolesAtTheFront) {
    for (int s = 0; s < 10; ++s) Member(s, s % kPartyMembers);
    struct Case {
        std::vector<int> queue;
        std::vector<int> held;  // party slots held by an ailment
        int popped;
        std::vector<int> left;
    };
    const Case cases[] = {
        {{20, 3}, {}, 20, {3}},
        {{20, 3}, {0}, 3, {20}},
        {{29, 21, 0}, {9, 1}, 0, {29, 21}},
        {{29, 21, 28}, {9, 1}, 28, {29, 21}},
        {{19, 20}, {0}, 19, {20}},
        {{30, 20}, {0}, 30, {20}},
        {{20, 21}, {0, 1}, -1, {20, 21}},
        {{22, 20, 5}, {2, 0, 3}, 5, {22, 20}},
        {{2, 23}, {2, 0, 3}, 2, {23}},
        {{22, 20}, {2, 0, 3}, -1, {22, 20}},
        {{}, {}, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "first " << (c.queue.empty() ? -1 : c.queue[0]) << " popped "
                                        << c.popped);
        ResetAttackOrder();
        for (int s = 0; s < 10; ++s) gManRoles[s].status = 0;
        for (int s : c.held) gManRoles[s].status = kStatusHeld;
        for (int id : c.queue) ASSERT_EQ(AddToAttackOrder(1, id), 1);
        // Marks on the first entry show whether the popped entry is that one copied whole: ALk 4
        // comes back only when the front entry is popped.
        gAttackOrder[0].ALk = 4;
        gAttackOrder[0].extra = 9;
        AttackOrderEntry out = EmptyOrderEntry();
        // Preset to 77 so a pop that finds nothing must itself write id -1, kind 0 and ALk 0.
        out.id = 77;
        PopAttackOrder(&out);
        EXPECT_EQ(out.id, c.popped);
        if (c.popped == -1) {
            EXPECT_EQ(out.kind, 0);
            EXPECT_EQ(out.ALk, 0);
        } else {
            EXPECT_EQ(out.kind, 1);
            EXPECT_EQ(out.ALk, c.popped == c.queue[0] ? 4 : 0);
        }
        EXPECT_EQ(Ids(), c.left);
    }
}

// Every entry is a held member, ids cycling 20 to 29; the pop finds none, gives -1, and the last
// entry keeps its 29, so nothing shifted.
TEST_F(AttackOrderPinsTest, AFullQueueOfHeldMembersPopsNothing) {
    for (int s = 0; s < 10; ++s) {
        Member(s, s % kPartyMembers);
        gManRoles[s].status = kStatusHeld;
    }
    for (int i = 0; i < kAttackOrderSize; ++i) {
        gAttackOrder[i] = EmptyOrderEntry();
        gAttackOrder[i].id = 20 + i % 10;
    }
    AttackOrderEntry out;
    PopAttackOrder(&out);
    EXPECT_EQ(out.id, -1);
    EXPECT_EQ(gAttackOrder[kAttackOrderSize - 1].id, 29);
}

// The ten-slot waiting list drops only the first entry equal to the id, shifts the rest left and
// writes 0 into the last slot; a second 21 stays, and an id not there, even in a full list,
// changes nothing.
TEST_F(AttackOrderPinsTest, TheWaitingListLosesTheFirstMatchOnly) {
    struct Case {
        std::vector<int32_t> before;
        int id;
        std::vector<int32_t> after;
    };
    const Case cases[] = {
        {{20, 21, 22, 23, 24, 25, 26, 27, 28, 29}, 20, {21, 22, 23, 24, 25, 26, 27, 28, 29, 0}},
        {{20, 21, 22, 23, 24, 25, 26, 27, 28, 29}, 29, {20, 21, 22, 23, 24, 25, 26, 27, 28, 0}},
        {{20, 21, 22, 23, 24, 25, 26, 27, 28, 29}, 24, {20, 21, 22, 23, 25, 26, 27, 28, 29, 0}},
        {{21, 22, 21, 0, 0, 0, 0, 0, 0, 0}, 21, {22, 21, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{20, 22, 21, 0, 0, 0, 0, 0, 0, 0}, 22, {20, 21, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{21, 22, 0, 0, 0, 0, 0, 0, 0, 0}, 23, {21, 22, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{21, 22, 23, 24, 25, 26, 27, 28, 29, 20}, 30, {21, 22, 23, 24, 25, 26, 27, 28, 29, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "remove " << c.id);
        for (int i = 0; i < 10; ++i) gWaitOrder[i] = c.before[size_t(i)];
        RemoveFromWaitOrder(c.id);
        EXPECT_EQ(std::vector<int32_t>(gWaitOrder, gWaitOrder + 10), c.after);
    }
}

// A reset empties every queue entry, clears the current turn to id -1 with ALk 0, and zeroes the
// stored commands of both sides (party slot 3 and enemy slot 19 are checked), the waiting list and
// both marks.
TEST_F(AttackOrderPinsTest, AResetEmptiesTheQueueTheTurnAndTheMarks) {
    Queue({1, 2});
    gCurRole.id = 21;
    gCurRole.ALk = 3;
    gManCommands[3].extra = 5;
    gMonCommands[19].targetCount = 2;
    gWaitOrder[9] = 29;
    gOrder.sideMarked = 1;
    gOrder.targetsMarked = 1;
    ResetAttackOrder();
    for (const AttackOrderEntry& e : gAttackOrder) EXPECT_EQ(e.id, -1);
    EXPECT_EQ(gCurRole.id, -1);
    EXPECT_EQ(gCurRole.ALk, 0);
    EXPECT_EQ(gManCommands[3].extra, 0);
    EXPECT_EQ(gMonCommands[19].targetCount, 0);
    EXPECT_EQ(gWaitOrder[9], 0);
    EXPECT_EQ(gOrder.sideMarked, 0);
    EXPECT_EQ(gOrder.targetsMarked, 0);
}

}  // namespace
