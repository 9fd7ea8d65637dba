// What the effects draw over a waiting role, as it reaches the screen: the
// freeze's blue copy by the turns left, the doom's dark copy with the turns
// left beside it, the spreading effect's copies, the icon row, and the
// silver a member's shield holds (right of its frame).
#include <algorithm>
#include <string>
#include <vector>

#include "base/game_state.h"
#include "battle/role/effect_node.h"
#include "draw/pic_number.h"
#include "tests/battle/role/role_screen_fixture.h"

namespace {

class EffectOverlayPins : public RoleScreenTest {
protected:
    // The system pack again with the HUD's digits (9079: 6 x 9, colour
    // 0x0140 + d) and the icon row's picture (9142: frame i is 3 + i % 2
    // wide, 5 tall, colour 0x0040 + i) beside the fixture's pictures.
    void AddSysPictures() {
        std::vector<TswFrameData> digits, banner, bar, hud, icons;
        for (int d = 0; d < 10; ++d) digits.push_back(Solid(8, 10, uint16_t(0x0100 + d)));
        for (int k = 0; k < 4; ++k) banner.push_back(Solid(12, 8, uint16_t(0x0200 + k)));
        bar.push_back(Solid(48, 4, 0x0010));
        bar.push_back(Solid(48, 4, 0x0300));
        for (int d = 0; d < 10; ++d) hud.push_back(Solid(6, 9, uint16_t(0x0140 + d)));
        for (int i = 0; i < 6; ++i) icons.push_back(Solid(3 + i % 2, 5, uint16_t(0x0040 + i)));
        ASSERT_TRUE(WriteBytesToFile((install_ / "all_sys.tsw").c_str(),
                                     BuildTswPack({{97, 16, {}, digits},
                                                   {72, 16, {}, banner},
                                                   {69, 16, {}, bar},
                                                   {79, 16, {}, hud},
                                                   {142, 16, {}, icons}})));
        ResetTswPacks();
        MakePackPath(install_.Path().c_str());
        OpenTswPacks();
    }
    // A ground of red 8, green 24 and blue 0, where every tint below shows
    // a channel of its own; and that ground tinted by (r, g, b), each channel
    // held to 0..31.
    static constexpr uint16_t kGround = (8 << 10) | (24 << 5);
    static uint16_t Tinted(int r, int g, int b) {
        const auto c = [](int v) { return std::clamp(v, 0, 31); };
        return uint16_t((c(8 + r) << 10) | (c(24 + g) << 5) | c(b));
    }
};

// The freeze's copy (after its wipe) tints the ground in the frame's shape
// by 8 p + 7 red and 20 p + 10 blue, p the share of its turns left; the
// doom's darkens it by 20 (21 with all its turns left) and shows the turns
// left in the HUD's digits right of the frame, at its top; the spreading
// effect's copy darkens by 12, a carrier's by 32 red and 1 green and blue.
TEST_F(EffectOverlayPins, TheEffectsCopiesTintTheRolesShape) {
    AddSysPictures();
    const struct {
        const char* what;
        uint32_t kind;
        uint16_t turnsLeft, initialTurns;
        uint32_t state;
        int r, g, b;
        const char* turns;  // the doom's digits drawn, left to right
    } cases[] = {
        {"freeze, all turns left", kEffectFreeze, 4, 4, 0, 15, 0, 30, ""},
        {"freeze, half", kEffectFreeze, 2, 4, 0, 11, 0, 20, ""},
        {"freeze, a quarter", kEffectFreeze, 1, 4, 0, 9, 0, 15, ""},
        {"freeze, a third", kEffectFreeze, 1, 3, 0, 9, 0, 16, ""},
        {"freeze, none left", kEffectFreeze, 0, 4, 0, 7, 0, 10, ""},
        {"freeze, no turns given", kEffectFreeze, 3, 0, 0, 7, 0, 10, ""},
        {"doom, all turns left", kEffectDoom, 5, 5, 0, -21, -21, -21, "5"},
        {"doom, some", kEffectDoom, 3, 5, 0, -20, -20, -20, "3"},
        {"doom, many", kEffectDoom, 12, 20, 0, -20, -20, -20, "12"},
        {"spread", kEffectSpread, 3, 3, 0, -12, -12, -12, ""},
        {"spread, carrier", kEffectSpread, 3, 3, kStateCarrier, -32, -1, -1, ""},
    };
    for (const bool enemy : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << (enemy ? "enemy: " : "member: ") << c.what);
            Role& r = enemy ? static_cast<Role&>(PlacedEnemy(0, 200, 300)) : PlacedMember(0, 500, 300);
            r.DrawRoleWait(0);
            EffectNode node{};
            node.kind = c.kind;
            node.turnsLeft = c.turnsLeft;
            node.initialTurns = c.initialTurns;
            r.effects = &node;
            r.effectBits = c.kind;
            r.state = c.state;
            r.wipe = 0;
            Fill(kGround);
            DrawRecorder drawn;
            int16_t px, py;
            r.GetRolePos(&px, &py);
            r.DrawRoleEffectOverlays(px, py);
            const int left = enemy ? px - kHotX : px - (kFrameW - kHotX), top = py - kHotY;
            const uint16_t want = Tinted(c.r, c.g, c.b);
            EXPECT_EQ(Pixel(left, top), want);
            EXPECT_EQ(Pixel(left + kFrameW - 1, top + kFrameH - 1), want);
            EXPECT_EQ(Pixel(left + 10, top + 20), want);
            EXPECT_EQ(Pixel(left - 1, top + 20), kGround);
            EXPECT_EQ(Pixel(left + 10, top - 1), kGround);
            EXPECT_EQ(Pixel(left + 10, top + kFrameH), kGround);
            // The doom's turns: the HUD's digits from the frame's right edge
            // on, left to right, at its top.
            std::string turns;
            int x = left + kFrameW;
            for (const DrawCallInfo& d : drawn.Of(kDigitPicture)) {
                turns += char('0' + d.frame);
                EXPECT_EQ(d.x, x);
                EXPECT_EQ(d.y, top);
                x += 6;
            }
            EXPECT_EQ(turns, c.turns);
            if (*c.turns != 0) {
                EXPECT_EQ(Pixel(left + kFrameW, top), uint16_t(0x0140 + (c.turns[0] - '0')));
            }
            r.effects = nullptr;
            r.effectBits = 0;
            r.state = 0;
        }
    }
}

// The icon row: one icon a node that has one (its 1-based frame), in the
// list's order, each as wide as its frame; a node without an icon takes no
// room.
TEST_F(EffectOverlayPins, TheIconRowShowsEachNodesIconInOrder) {
    AddSysPictures();
    const struct {
        std::vector<uint16_t> icons;
        std::vector<uint16_t> frames;
        std::vector<int> xs;
    } cases[] = {
        {{1}, {0}, {40}},
        {{2, 0, 1}, {1, 0}, {40, 44}},
        {{0, 0}, {}, {}},
        {{3, 6, 4, 1}, {2, 5, 3, 0}, {40, 43, 47, 51}},
        {{7, 2}, {1}, {40}},  // frame 6 is not in the picture: it takes no room
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icons.size());
        MonRole& e = PlacedEnemy(0, 200, 300);
        std::vector<EffectNode> nodes(c.icons.size());
        for (size_t i = 0; i < nodes.size(); ++i) {
            nodes[i].icon = c.icons[i];
            nodes[i].next = i + 1 < nodes.size() ? &nodes[i + 1] : nullptr;
        }
        e.effects = nodes.empty() ? nullptr : &nodes[0];
        Fill(kScreenGround);
        DrawRecorder drawn;
        e.DrawRoleEffectIcons(40, 60);
        std::vector<uint16_t> frames;
        std::vector<int> xs;
        for (const DrawCallInfo& d : drawn.calls) {
            EXPECT_EQ(d.number, 9142);
            EXPECT_EQ(d.y, 60);
            EXPECT_EQ(d.flags, 0u);
            frames.push_back(d.frame);
            xs.push_back(d.x);
            EXPECT_EQ(Pixel(d.x, 60), uint16_t(0x0040 + d.frame));
            EXPECT_EQ(Pixel(d.x + 2 + d.frame % 2, 64), uint16_t(0x0040 + d.frame));
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(Pixel(39, 62), kScreenGround);
        e.effects = nullptr;
    }
}

// A member whose shield holds silver shows the amount (talk variable 0) in
// the HUD's digits, right-aligned 40 pixels right of its wait frame, at the
// frame's top; not while its performer draws its body, nor without the
// shield. It shows whole, though the map's walking fade that hides the
// money there was at 0 when the fight began.
TEST_F(EffectOverlayPins, TheSilverShieldsAmountStandsRightOfTheFrame) {
    AddSysPictures();
    gFadeLevel = 0;
    const struct {
        uint32_t shield;
        bool performing;
        int32_t silver;
        const char* digits;
    } cases[] = {{1, false, 305, "305"}, {1, false, 0, "0"}, {1, false, 98765, "98765"},
                 {0, false, 305, ""},    {1, true, 305, ""}, {2, false, 305, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.shield << (c.performing ? " performing " : " ") << c.silver);
        ManRole& m = PlacedMember(0, 500, 300);
        m.silverShield = c.shield;
        m.player.bodyDrawn = c.performing ? 1 : 0;
        gTalkVar[0] = c.silver;
        DrawRecorder drawn;
        m.DrawRoleWait(0);
        // The frame lies at (484, 260), 20 wide: the digits end at 544.
        std::string digits;
        const auto calls = drawn.Of(kDigitPicture);
        int x = 544;
        for (const DrawCallInfo& d : calls) {
            x -= 6;
            EXPECT_EQ(d.x, x);
            EXPECT_EQ(d.y, 261);
            EXPECT_EQ(d.alpha, kPicNumberFull);
            digits.insert(digits.begin(), char('0' + d.frame));
        }
        EXPECT_EQ(digits, c.digits);
        m.silverShield = 0;
        m.player.bodyDrawn = 0;
    }
    gTalkVar[0] = 0;
}

// An effect's overlay act is drawn at the role's point; while a hit knocks
// the role back it goes with the role's frame (50 less the dodge table:
// 30, 15, 8, 5, 3, 2, 1, 1, 0 away from the striker), and back at the
// role's point once the recoil is over. A party role's overlay is mirrored.
TEST_F(EffectOverlayPins, TheOverlayActGoesWithTheRoleThroughItsRecoil) {
    std::string hurt = "SD 0 XY 4 40 RF 1";
    for (int f = 0; f < 11; ++f) hurt += " PA 0 ED";
    hurt += " PA 0 O2";
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}, {37, "SD 0 XY 4 40 RF 1 PA 1 ED OV"}, {38, hurt.c_str()}});
    const int back[12] = {30, 15, 8, 5, 3, 2, 1, 1, 0, 0, 0, 0};
    for (const bool enemy : {true, false}) {
        SCOPED_TRACE(enemy ? "enemy" : "member");
        Role& r = enemy ? static_cast<Role&>(PlacedEnemy(0, 200, 300)) : PlacedMember(0, 400, 300);
        EffectNode node{};
        node.overlay.act = kRoleSprite;
        node.overlay.qq = 37;
        r.effects = &node;
        const int px = enemy ? 200 : 400;
        std::vector<int> xs, want;
        const auto frame = [&](int shift) {
            DrawRecorder drawn;
            r.DrawRoleWait(0);
            int overlays = 0;
            for (const DrawCallInfo& d : drawn.Of(1)) {
                if (d.frame != 1) continue;  // the overlay shows frame 1, the role frame 0
                ++overlays;
                xs.push_back(d.x);
                EXPECT_EQ(d.y, 300 - kHotY);
                EXPECT_EQ(d.flags & kFlagMirror, enemy ? 0u : kFlagMirror);
            }
            EXPECT_EQ(overlays, 1);
            want.push_back(px + shift - kHotX);
        };
        frame(0);
        r.state |= kStateHurt;
        for (const int k : back) frame(enemy ? -k : k);
        EXPECT_EQ(r.IsHurtMarked(), 0u);
        frame(0);
        EXPECT_EQ(xs, want);
        r.effects = nullptr;
    }
}

}  // namespace
