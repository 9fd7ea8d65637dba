// The ripple variant without a target point: it disturbs the water at a
// random place (two draws of the C-style generator, x then y) on its frames
// 0, 9, 18 and 27 and on no other; the bump is 8 cells wide with a strength
// of 200 a cell of depth, kept off the 200-cell field's border.
#include <algorithm>
#include <vector>

#include "base/random.h"
#include "battle/action/command_common.h"
#include "draw/ripple.h"
#include "tests/battle/action/ripple_fixture.h"

namespace {

int gDraws = 0;
int gDrawValue = 0;
int CountedDraw() {
    ++gDraws;
    return gDrawValue;
}

class RippleDropsPins : public RipplePinsTest {
protected:
    void TearDown() override {
        SetCRandSource(nullptr);
        RipplePinsTest::TearDown();
    }
    // A member's plain attack with a prepared power on enemy 0, rippling.
    static void Attack(ManRole& m) {
        RipplePinsTest::Attack(m);
        command::CreateActionRipple();
    }
};

TEST_F(RippleDropsPins, TheWaterIsDisturbedOnFramesZeroNineEighteenAndTwentySeven) {
    ManRole& m = Member(0, 0);
    MonRole& e = Enemy(0, 5000);
    Attack(m);
    ASSERT_NE(gAction.ripple, nullptr);
    gDraws = 0;
    gDrawValue = 0;
    SetCRandSource(CountedDraw);
    std::vector<int> drawnOn;  // the ripple timer of each frame with draws
    for (int frame = 0; frame < 100; ++frame) {
        const int before = gDraws;
        PlayTargetHitAct(&e, &m, 0, 0);
        if (gDraws != before) {
            EXPECT_EQ(gDraws - before, 2) << frame;
            drawnOn.push_back(frame);
        }
    }
    EXPECT_EQ(drawnOn, (std::vector<int>{0, 9, 18, 27}));
}

// The place: a draw of d puts the bump's centre at d % 183 + 9 (8 cells
// and one off the border of 200); after the first frame's step the bump
// covers the centre and 8 cells on each side (cut by the border at the far
// edge), with a total height of 200804 (2548 at its centre) when whole.
TEST_F(RippleDropsPins, TheBumpStandsWhereTheDrawsPutIt) {
    struct Case {
        int draw;
        int centre;
        int first, last;  // the rows (and columns) the bump covers
        int64_t sum;
    };
    const Case cases[] = {{0, 9, 1, 17, 200804},
                          {100, 109, 101, 117, 200804},
                          {182, 191, 183, 198, 199384},
                          {183, 9, 1, 17, 200804}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        ResetBattleServices();
        ResetActionState();
        command::ReleaseActionRipple();
        FreeActionRipple();
        ManRole& m = Member(0, 0);
        MonRole& e = Enemy(0, 5000);
        Attack(m);
        ASSERT_NE(gAction.ripple, nullptr);
        gDrawValue = c.draw;
        gDraws = 0;
        SetCRandSource(CountedDraw);
        PlayTargetHitAct(&e, &m, 0, 0);
        const cRipple& r = *gAction.ripple;
        ASSERT_EQ(r.width, 200);
        ASSERT_EQ(r.height, 200);
        int top = 200, bottom = -1, left = 200, right = -1;
        int64_t sum = 0;
        for (int row = 0; row < r.height; ++row)
            for (int col = 0; col < r.width; ++col) {
                const int16_t v = r.Cell(row, col);
                if (v == 0) continue;
                sum += v;
                top = std::min(top, row);
                bottom = std::max(bottom, row);
                left = std::min(left, col);
                right = std::max(right, col);
            }
        EXPECT_EQ(top, c.first);
        EXPECT_EQ(bottom, c.last);
        EXPECT_EQ(left, c.first);
        EXPECT_EQ(right, c.last);
        EXPECT_EQ(sum, c.sum);
        EXPECT_EQ(r.Cell(c.centre, c.centre), 2548);
        EXPECT_EQ(gDraws, 2);
        SetCRandSource(nullptr);
    }
}

}  // namespace
