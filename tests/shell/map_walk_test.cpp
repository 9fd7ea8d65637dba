// The soak's walks (tools/map_walk) on the sample story: from the village's
// start the player gets beside a person by a shortest path, faces them and
// the talk key starts their talk; the walk onto the east gate takes the
// party into the woods once the elder has asked. Without the walks the soak
// never left the village.
#include "sample_game.h"

#include "tools/map_walk.h"
#include "world/map/map.h"
#include "world/role/role_record.h"
#include "world/story_flags.h"

namespace {

constexpr int kStepRecords[4] = {kKeyUp, kKeyDown, kKeyLeft, kKeyRight};
constexpr int kElderTalk = 110;
constexpr int kFlagElderAsked = 300;

class MapWalkTest : public SampleGameTest {
protected:
    // Walks toward the goal, frame by frame as the soak does, until `done`
    // or the frames run out; true when done.
    bool WalkUntil(const WalkGoal& goal, const std::function<bool()>& done, int frames = 3000) {
        int held = -1;
        auto hold = [&](int record) {
            if (held == record) return;
            if (held >= 0) Key(held, false);
            held = record;
            if (record >= 0) Key(record, true);
        };
        for (int i = 0; i < frames && !done(); ++i) {
            const WalkMove move = TalkIdle() ? WalkToward(goal) : WalkMove{};
            if (move.over) break;
            if (move.talk) {
                hold(-1);
                Press(kKeyConfirm);
                continue;
            }
            if (!move.keep) hold(move.direction < 0 ? -1 : kStepRecords[move.direction]);
            Frames(1);
        }
        hold(-1);
        Frames(1);
        return done();
    }
    // The role of the village whose talk is `talk`.
    static uint16_t PersonWithTalk(int talk) {
        for (uint16_t guid : WalkPeople()) {
            uint32_t index = 0;
            if (FindRole(guid, &index) && gRole[index].talkNumber == talk) return guid;
        }
        return 0;
    }
};

TEST_F(MapWalkTest, TheWalksReachAPersonsTalkAndThroughTheGateTheWoods) {
    StartNewGame();
    FinishOpening();
    ASSERT_EQ(gCurrentMap, 1u);
    // The village's exits and people: the east gate, and the elder among
    // them; never the player.
    const auto exits = WalkEventCells();
    ASSERT_EQ(exits.size(), 1u);
    const std::vector<uint16_t> people = WalkPeople();
    EXPECT_GE(people.size(), 5u);
    EXPECT_EQ(std::count(people.begin(), people.end(), gRole[gPlayerRole].guid), 0);
    const uint16_t elder = PersonWithTalk(kElderTalk);
    ASSERT_NE(elder, 0) << "the elder is one of the village's people";

    // To the elder in his house: beside him, facing him, his talk runs.
    WalkGoal toElder;
    toElder.guid = elder;
    ASSERT_TRUE(WalkUntil(toElder, [] { return !TalkIdle(); }));
    EXPECT_EQ(gTalkContext.talkNumber, kElderTalk);
    // His question is answered (yes, the first line) and the talk ends.
    for (int frame = 0; frame < 3000 && !TalkIdle(); frame += 2) {
        if (gDialogList != nullptr) Press(kKeyConfirm);
        else Frames(2);
    }
    ASSERT_TRUE(TalkIdle());
    ASSERT_TRUE(IsFlag(kFlagElderAsked)) << "the first line of his question is yes";

    // Onto the east gate, into the woods.
    WalkGoal toGate;
    std::tie(toGate.x, toGate.y) = exits[0];
    ASSERT_TRUE(WalkUntil(toGate, [] { return gCurrentMap == 2 && TalkIdle(); }));
    // The woods have two exits: the shrine and the west path.
    EXPECT_EQ(WalkEventCells().size(), 2u);
}

} // namespace
