// The battle's set-up: the party's places for every set of members, the
// slots, the pick order, the opening member and the spirit's slot.
#include "tests/battle/script/script_op_fixture.h"

#include "base/nick_names.h"
#include "battle/battle_start.h"

namespace script_ops {
namespace {

struct Layout {
    uint32_t mask;
    std::vector<std::pair<int, int>> pos;
    uint32_t pick[4];
};

const Layout kLayouts[] = {
    {0x1, {{527, 287}}, {2, 1, 0, 3}},
    {0x2, {{527, 287}}, {2, 1, 0, 3}},
    {0x4, {{527, 287}}, {2, 1, 0, 3}},
    {0x8, {{527, 287}}, {2, 1, 0, 3}},
    {0x3, {{515, 233}, {550, 319}}, {2, 1, 0, 3}},
    {0x5, {{498, 227}, {515, 328}}, {2, 1, 0, 3}},
    {0x9, {{515, 318}, {525, 212}}, {2, 1, 0, 3}},
    {0x6, {{515, 233}, {550, 319}}, {2, 1, 0, 3}},  // two without the first: the layout of two
    {0xA, {{515, 233}, {550, 319}}, {2, 1, 0, 3}},
    {0xC, {{515, 233}, {550, 319}}, {2, 1, 0, 3}},
    {0x7, {{482, 265}, {541, 184}, {519, 341}}, {1, 0, 2, 3}},
    {0xB, {{526, 270}, {503, 340}, {511, 181}}, {2, 0, 1, 3}},
    {0xD, {{469, 265}, {524, 339}, {533, 186}}, {2, 0, 1, 3}},
    {0xE, {{482, 265}, {541, 184}, {519, 341}}, {1, 0, 2, 3}},  // three without the first
    {0xF, {{545, 295}, {500, 235}, {540, 175}, {505, 355}}, {2, 1, 0, 3}},
    {0x13, {{515, 233}, {550, 319}}, {2, 1, 0, 3}},  // only the low four bits count
};

TEST_F(ScriptPinTest, EachSetOfMembersHasItsPlacesAndPickOrder) {
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.mask);
        int16_t x[4] = {-7, -7, -7, -7}, y[4] = {-7, -7, -7, -7};
        uint32_t pick[4] = {9, 9, 9, 9};
        ASSERT_TRUE(PartyHomePositions(l.mask, x, y, pick));
        for (size_t s = 0; s < 4; ++s) {
            if (s < l.pos.size()) {
                EXPECT_EQ(x[s], l.pos[s].first) << s;
                EXPECT_EQ(y[s], l.pos[s].second) << s;
            } else {
                EXPECT_EQ(x[s], -7) << s;
                EXPECT_EQ(y[s], -7) << s;
            }
            EXPECT_EQ(pick[s], l.pick[s]) << s;
        }
    }
    int16_t x[4] = {-7}, y[4] = {-7};
    uint32_t pick[4] = {9, 9, 9, 9};
    EXPECT_FALSE(PartyHomePositions(0x10, x, y, pick));
    EXPECT_EQ(x[0], -7);
    EXPECT_EQ(pick[0], 9u);
}

// The load puts each member present in the next slot, at its place, with
// the pick order of the set.
TEST_F(ScriptPinTest, TheLoadFillsTheSlotsInMemberOrder) {
    for (const Layout& l : kLayouts) {
        if (l.mask > 0xF) continue;
        SCOPED_TRACE(l.mask);
        ResetStoryFlags();
        for (int m = 0; m < 4; ++m)
            if (l.mask & (1u << m)) SetFlag(30 + m);
        LoadBattleScene(1);
        ASSERT_EQ(gBattleManCount, l.pos.size());
        EXPECT_EQ(gBattle.partyMask, l.mask);
        EXPECT_EQ(BattlePartyCount(), int(l.pos.size()));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(gPartyPickOrder[i], l.pick[i]) << i;
        size_t s = 0;
        for (uint32_t m = 0; m < 4; ++m) {
            if (!(l.mask & (1u << m))) continue;
            SCOPED_TRACE(m);
            EXPECT_EQ(gSlotMember[s], m);
            EXPECT_EQ(gBattleStart.partySlots[s].spriteSet, m + 1);
            EXPECT_EQ(gBattleStart.partySlots[s].side, 1u);
            int16_t hx, hy;
            gManRoles[s].GetHomePos(&hx, &hy);
            EXPECT_EQ(hx, l.pos[s].first);
            EXPECT_EQ(hy, l.pos[s].second);
            EXPECT_EQ(gManRoles[s].baseStats, &gMemberStats[m]);
            ++s;
        }
    }
}

// The opening member: a standing one, whose gauge starts 300 short of
// full; everyone else starts from a draw of 86..410.
TEST_F(ScriptPinTest, TheOpeningMemberStandsAndStartsNearlyFull) {
    SetFlag(31);
    SetFlag(32);
    SetFlag(33);
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        InitRandom(uint32_t(seed));
        gMemberStats[0].gauge[0] = seed % 2 ? 0 : 200;  // member 0 out on odd seeds
        gMemberStats[1].gauge[0] = seed % 3 ? 200 : 0;
        LoadBattleScene(1);
        const int full = gGaugeFull;
        ASSERT_GT(full - 300, 410);
        ASSERT_EQ(gBattleManCount, 4u);
        const int slot = gOpeningSlot;
        ASSERT_LT(slot, 4);
        EXPECT_EQ(gManRoles[slot].IsOut(), 0u);
        for (int s = 0; s < 4; ++s) {
            if (s == slot) EXPECT_EQ(int(gManRoles[s].gauge), full - 300) << s;
            else EXPECT_LE(int(gManRoles[s].gauge), 410) << s;
        }
        EXPECT_EQ(gDownedMen, (seed % 2 ? 1 : 0) + (seed % 3 ? 0 : 1));
    }
}

// With one member the opening member is slot 0 without a draw; with every
// member out nobody opens.
TEST_F(ScriptPinTest, OneMemberOpensAndNoneWhenAllAreOut) {
    LoadBattleScene(1);
    const int full = gGaugeFull;
    ASSERT_GT(full - 300, 410);
    EXPECT_EQ(gOpeningSlot, 0);
    EXPECT_EQ(int(gManRoles[0].gauge), full - 300);
    gMemberStats[0].gauge[0] = 0;
    LoadBattleScene(1);
    EXPECT_EQ(gOpeningSlot & 0x80, 0x80);
    EXPECT_LE(int(gManRoles[0].gauge), 410);
    EXPECT_EQ(fMenu, 103);
}

// The spirit takes the slot after the members, at (450, 170), with its
// sprite set 90 + its slot; a spirit that is out is marked.
TEST_F(ScriptPinTest, TheSpiritTakesTheSlotAfterTheMembers) {
    SetFlag(32);
    SetFlag(90);
    gSpiritSlot = 3;
    LoadBattleScene(1);
    ASSERT_EQ(gBattleManCount, 3u);
    EXPECT_EQ(gBattleStart.spiritFlags, 1u | (2u << 16));
    EXPECT_EQ(SpiritFights(), 1);
    EXPECT_EQ(gBattleStart.partySlots[2].spriteSet, 93);
    EXPECT_EQ(gBattleStart.partySlots[2].side, 1u);
    int16_t hx, hy;
    gManRoles[2].GetHomePos(&hx, &hy);
    EXPECT_EQ(hx, 450);
    EXPECT_EQ(hy, 170);
    EXPECT_EQ(gManRoles[2].spirit, 1u);
    gSpiritSlot = 0;
    ReleaseBattle();
    EXPECT_EQ(gBattleStart.spiritFlags, 0u);
    EXPECT_EQ(SpiritFights(), 0);
}

// A scene's target mark marks its enemy; the slots take the monster and
// its place.
TEST_F(ScriptPinTest, TheEnemySlotsTakeTheScenesWords) {
    BattleSceneRecord r = EnemiesAt(kSlime, {{100, 150}, {150, 170}, {200, 190}});
    for (int i = 0; i < 3; ++i) r.targetMark[i] = uint16_t(i);  // 0, 1, 2: only 1 marks
    ASSERT_TRUE(WriteScenes(install_.Path(), {{1, {r}}}));
    LoadBattleScene(1);
    ASSERT_EQ(gBattleMonCount, 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gMonRoles[i].targetFlag, i == 1 ? 1u : 0u);
        EXPECT_EQ(gBattleStart.enemySlots[i].spriteSet, kSlime);
        EXPECT_EQ(gBattleStart.enemySlots[i].side, 0u);
        int16_t hx, hy;
        gMonRoles[i].GetHomePos(&hx, &hy);
        EXPECT_EQ(hx, 100 + 50 * i);
        EXPECT_EQ(hy, 150 + 20 * i);
    }
    // The draw order by depth, enemies from the top, and the enemies' order.
    EXPECT_EQ(std::vector<int>(gArrangeOrder, gArrangeOrder + 5), (std::vector<int>{0, 1, 2, 20, -1}));
}

// The members' names: the nick-name rows' first ten bytes, zeros left out.
TEST_F(ScriptPinTest, TheNamesComeFromTheNickNameRows) {
    std::memset(gNickNames, 0, sizeof gNickNames);
    std::memcpy(gNickNames[0], "Ann", 3);
    gNickNames[1][0] = 'B';
    gNickNames[1][2] = 'o';  // a zero between is left out
    gNickNames[1][9] = 'b';
    gNickNames[1][10] = 'X';  // past the ten bytes
    LoadBattleScene(1);
    EXPECT_STREQ(gBattleStart.names[0], "Ann");
    EXPECT_STREQ(gBattleStart.names[1], "Bob");
    EXPECT_STREQ(gBattleStart.names[2], "");
    std::memset(gNickNames, 0, sizeof gNickNames);
}

}  // namespace
}  // namespace script_ops

#include "battle/battle_frame.h"
#include "battle/screen/battle_tint.h"
#include "tests/battle/role_reads.h"

namespace script_ops {
namespace {

// The field's scroll: 420 halved a frame while it lasts, every role moved
// with it; then the view comes back 30 a frame while the action's word is
// below the limit.
TEST_F(ScriptPinTest, TheScrollHalvesThenComesBackThirtyAFrame) {
    for (int mirrored = 0; mirrored < 2; ++mirrored) {
        SCOPED_TRACE(mirrored);
        LoadBattleScene(1);
        gBattleMirrored = uint32_t(mirrored);
        const int sign = mirrored ? 1 : -1;
        gViewOffsetX = 0;
        gCurRole.extra = 0;
        gBattleStart.scrollAmount = 420;
        std::vector<int> results, steps, views, xs;
        for (int frame = 0; frame < 24; ++frame) {
            gPanStep = 0;
            gFrame.skipBackground = 0;
            results.push_back(ScrollBattleRoles(1, 0));
            steps.push_back(gPanStep);
            views.push_back(gViewOffsetX);
            xs.push_back(HomeX(gMonRoles[0]) - 120);
            if (frame < 8) {
                EXPECT_EQ(gBattleStart.scrollCounter, 0) << frame;
                EXPECT_EQ(gFrame.skipBackground, 0u) << frame;
            } else {
                EXPECT_EQ(gFrame.skipBackground, 1u) << frame;
            }
        }
        const std::vector<int> halves = {210, 105, 52, 26, 13, 6, 3, 1};
        for (int f = 0; f < 8; ++f) {
            EXPECT_EQ(results[f], 0) << f;
            EXPECT_EQ(steps[f], sign * halves[f]) << f;
        }
        EXPECT_EQ(views[7], 416);
        EXPECT_EQ(xs[7], sign * 416);
        // Thirteen frames of 30 and one of 26 bring the view back to 0.
        for (int f = 8; f < 24; ++f) {
            EXPECT_EQ(results[f], 1) << f;
            const int d = f < 21 ? 30 : f == 21 ? 26 : 0;
            EXPECT_EQ(steps[f], -sign * d) << f;
        }
        EXPECT_EQ(views[8], 386);
        EXPECT_EQ(views[21], 0);
        EXPECT_EQ(xs[23], 0);
        EXPECT_EQ(HomeX(gManRoles[0]), 527);
        // The held place follows the home.
        int16_t x, y;
        gMonRoles[1].GetRolePos(&x, &y);
        EXPECT_EQ(x, 160);
    }
}

// At or above the limit the view stays; a reload asks for the next scroll.
TEST_F(ScriptPinTest, TheScrollStaysAtTheLimitAndReloads) {
    const struct {
        uint16_t extra;
        int limit, reload;
        int16_t viewAfter;
        uint32_t skip;
        int32_t amountAfter;
    } cases[] = {{0, 1, 0, 70, 1, 0}, {1, 1, 0, 100, 0, 0}, {2, 1, 1, 100, 0, 420}, {0, 1, 1, 70, 1, 420},
                 {4, 5, 0, 70, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.extra << " " << c.limit << " " << c.reload);
        LoadBattleScene(1);
        gViewOffsetX = 100;
        gCurRole.extra = c.extra;
        gBattleStart.scrollAmount = 0;
        gBattleStart.scrollCounter = 5;
        gPanStep = 0;
        gFrame.skipBackground = 0;
        EXPECT_EQ(ScrollBattleRoles(c.limit, c.reload), 1);
        EXPECT_EQ(gViewOffsetX, c.viewAfter);
        EXPECT_EQ(gFrame.skipBackground, c.skip);
        EXPECT_EQ(gBattleStart.scrollAmount, c.amountAfter);
        EXPECT_EQ(gBattleStart.scrollCounter, 6);
        EXPECT_EQ(HomeX(gMonRoles[0]), c.viewAfter == 70 ? 150 : 120);
    }
    // A step of the frame's own is taken by every role as it is.
    LoadBattleScene(1);
    gBattleStart.scrollAmount = 0;
    gPanStep = -8;
    EXPECT_EQ(ScrollBattleRoles(1, 1), 0);
    EXPECT_EQ(HomeX(gMonRoles[0]), 112);
    EXPECT_EQ(HomeX(gManRoles[0]), 519);
    EXPECT_EQ(gBattleStart.scrollAmount, 0);
}

}  // namespace
}  // namespace script_ops
