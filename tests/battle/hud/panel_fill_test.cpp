// The HUD's plain panel: a gradient whose "picture" is its colour alone,
// drawn in that colour; a colour equal to the run-length mark is drawn one
// blue step off it. The caller's current picture and colour table stay.
#include <vector>

#include "battle/hud/hud_draw.h"
#include "draw/draw_kernel.h"
#include "draw/pixel_format.h"
#include "tests/battle/hud/hud_film_fixture.h"

namespace hud_film {
namespace {

class PanelFill : public HudFilmTest {};

TEST_F(PanelFill, APanelIsItsColourAndKeepsTheCallersPicture) {
    static const uint8_t picture[4] = {1, 2, 3, 4};
    static const uint16_t table[256] = {};
    const uint16_t mark = gRleMagic;
    struct Case {
        uint16_t value, drawn;
    };
    const Case cases[] = {{255, 255}, {0x1234, 0x1234}, {mark, uint16_t(mark ^ 1)},
                          {uint16_t(mark ^ 1), uint16_t(mark ^ 1)}, {uint16_t(mark + 2), uint16_t(mark + 2)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Fill(kGround);
        gCurPic = picture;
        gColourTable = table;
        DrawPanel(100, 50, 48, 32, c.value);
        EXPECT_EQ(gCurPic, picture);
        EXPECT_EQ(gColourTable, table);
        // Its first row is the colour, edge to edge, and nothing beside it.
        EXPECT_EQ(At(100, 50), c.drawn);
        EXPECT_EQ(At(147, 50), c.drawn);
        EXPECT_EQ(RunFrom(100, 50, c.drawn), 48);
        EXPECT_EQ(At(99, 50), kGround);
        EXPECT_EQ(At(100, 49), kGround);
    }
    gCurPic = nullptr;
    gColourTable = nullptr;
}

}  // namespace
}  // namespace hud_film
