// Where an act on a target stands (ActTargetPoint through PlayActRecordAt
// and PlayActRecordOnTarget): the action's own point (kind bits 0x38 with
// the point bit 0x1), else the fixed point of flag 18, else the target's
// point (the role's own without a target); the offsets of PlayActRecordAt
// added. And a prepared number (pushed, not committed) is never drawn.
#include <string>
#include <vector>

#include "tests/battle/role/role_screen_fixture.h"

namespace {

using TargetPointPins = RoleScreenTest;

// Each case is drawn twice: through PlayActRecordAt with offsets (7, -5), and through
// PlayActRecordOnTarget with none. For "party, flag 18" the first pass expects x = 240 + 7 -
// (kFrameW - kHotX) and y = 300 - 5 - kHotY.
TEST_F(TargetPointPins, AnActOnATargetStandsOnTheActionsPoint) {
    const struct {
        const char* what;
        bool enemy, withTarget;
        uint16_t word20;
        uint32_t flags;
        int32_t x, y;
    } cases[] = {
        {"party, its point", false, true, 0x9, 0, 150, 260},
        {"party, its point over flag 18", false, true, 0x21, 1u << 18, 150, 260},
        {"party, flag 18", false, true, 0x8, 1u << 18, 240, 300},
        {"party, the target", false, true, 0x1, 0, 100, 300},
        {"party, no target", false, false, 0, 0, 500, 300},
        {"enemy, its point", true, true, 0x11, 0, 150, 260},
        {"enemy, flag 18", true, true, 0, 1u << 18, 420, 280},
        {"enemy, the target", true, true, 0, 0, 500, 300},
        {"enemy, no target", true, false, 0x10, 0, 100, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Two act scripts are installed by number. Only 42 is played below, in slot 6.
        Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}, {42, "SD 0 XY 4 40 RF 1 PA 1 ED OV"}});
        ManRole& m = PlacedMember(0, 500, 300);
        MonRole& e = PlacedEnemy(0, 100, 300);
        Role& r = c.enemy ? static_cast<Role&>(e) : m;
        // Without a target, t is null, and the expected point is the acting role's own: (500, 300)
        // for the member, (100, 300) for the enemy.
        Role* t = c.withTarget ? (c.enemy ? static_cast<Role*>(&m) : &e) : nullptr;
        r.action = ActionRecord{};
        r.action.flags = c.flags;
        r.action.word20 = c.word20;
        r.action.word38 = 150;
        r.action.word40 = 260;
        r.actionFlags = 0;
        // The member's frame is expected mirrored, so its x loses kFrameW - kHotX. The enemy's x
        // loses only kHotX.
        const int mirrored = c.enemy ? kHotX : kFrameW - kHotX;
        for (const bool at : {true, false}) {
            SCOPED_TRACE(at ? "at" : "on");
            // Slot 6 is cleared and refilled on each pass, so the first pass's play cannot shape
            // the second's draw.
            r.acts[6].Clear();
            r.acts[6].rec.act = kRoleSprite;
            r.acts[6].rec.qq = 42;
            DrawRecorder drawn;
            if (at)
                r.PlayActRecordAt(t, 6, 7, -5);
            else
                r.PlayActRecordOnTarget(6, t);
            ASSERT_EQ(drawn.calls.size(), 1u);
            EXPECT_EQ(drawn.calls[0].x, c.x + (at ? 7 : 0) - mirrored);
            EXPECT_EQ(drawn.calls[0].y, c.y + (at ? -5 : 0) - kHotY);
        }
    }
}

TEST_F(TargetPointPins, APreparedNumberIsNotDrawn) {
    for (const int committed : {0, 1, 3}) {
        SCOPED_TRACE(committed);
        MonRole& e = PlacedEnemy(0, 200, 300);
        e.shownCursor = e.shownDone = 0;
        for (ShownNumber& n : e.shown) n = ShownNumber{};
        // The committed numbers carry the digits k + 1. With three committed, the drawn digits
        // read "123".
        for (int k = 0; k < committed; ++k) {
            e.PushShownNumber(9097);
            e.SetDamageDigits(int16_t(k + 1));
            e.CommitShownNumber(1);
        }
        e.PushShownNumber(9097);
        e.SetDamageDigits(777);
        // The last pushed number, 777, is never committed. Setting numberPending alone must not
        // make it drawn.
        e.numberPending = 1;
        DrawRecorder drawn;
        e.StepShownNumbers();
        std::string digits;
        // Each draw of sprite 9097 shows one digit as its frame. Joining them in draw order
        // rebuilds the shown number.
        for (const DrawCallInfo& d : drawn.Of(9097)) digits += char('0' + d.frame);
        EXPECT_EQ(digits, std::string("123").substr(0, size_t(committed)));
        // The cursors and the pending mark are cleared so the next pass starts with no numbers in
        // flight.
        e.shownCursor = e.shownDone = 0;
        e.numberPending = 0;
    }
}

}  // namespace
