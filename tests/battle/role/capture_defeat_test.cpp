// A caught enemy leaves with no defeat effect: whatever effect it was
// marked with before the capture is cleared with its going out.
#include "battle/turn/attack_order.h"
#include "tests/battle/action/action_fixture.h"
#include "tests/battle/role/rules_fixture.h"
#include "world/org/count_list.h"
#include "world/org/obj_tables.h"

namespace {

constexpr uint16_t kMonster = 1000;

class CaptureDefeatPins : public NoGuardsTest<ActionTest> {
protected:
    void SetUp() override {
        NoGuardsTest<ActionTest>::SetUp();
        Table({{kMonster, ObjectRecordBytes("beast", 0, {})}});
    }
};

// A sure capture (the monster taken 20 times) of enemy 1 marked with
// defeat effect 5: when it is caught its effect is 0; a failed one keeps 5.
TEST_F(CaptureDefeatPins, ACaughtEnemyLeavesWithNoDefeatEffect) {
    for (int fame : {20, 0}) {
        SCOPED_TRACE(fame);
        NewCase();
        auto [m, e] = CaptureTurn(kMonster, fame);
        e.defeatEffect = 5;
        FramesUntilDone([&] { return PartyFrame(0, 1); }, 200);
        EXPECT_EQ(gCaptured[1], fame != 0 ? 1 : 0);
        EXPECT_EQ(e.IsOut(), fame != 0 ? 1u : 0u);
        EXPECT_EQ(e.defeatEffect, fame != 0 ? 0 : 5);
    }
}

}  // namespace
