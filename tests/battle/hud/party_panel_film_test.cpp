// The party panel filmed: four members and the spirit through forty frames
// in which life falls and rises, a gauge fills and swells, a charge fills
// and empties, the running total climbs and the automatic attack's box
// comes and goes; each frame's whole screen is pinned by its digest, and
// every fourth frame the shown numbers, bars, charge and swelling of each
// slot, the running total's shown rows and the automatic box's place.
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "battle/battle_debug.h"
#include "battle/hud/accumulator.h"
#include "battle/hud/battle_hud.h"
#include "battle/hud/hud_state.h"
#include "tests/battle/hud/hud_film_fixture.h"

namespace hud_film {
namespace {

class PartyPanelFilm : public HudFilmTest {};

TEST_F(PartyPanelFilm, FortyFramesOfThePanel) {
    gGaugeFull = 1000;
    ManRole& a = Member(0, 0, 420, 120, 90, "Hero");
    ManRole& b = Member(1, 1, 300, 60, 40, "Mage");
    ManRole& c = Member(2, 2, 200, 50, 50, "Tank");
    ManRole& d = Member(3, 3, 30, 9, 5, "Kid");
    // The spirit keeps its record in its own copy, as the fight's set-up
    // gives it: the four member records belong to the members.
    ManRole& s = gManRoles[4];
    s.side = 1;
    for (int i = 0; i < 3; ++i) s.statsCopy.gauge[i] = s.statsCopy.gaugeMax[i] = std::array<int16_t, 3>{100, 80, 0}[i];
    s.stats = s.baseStats = &s.statsCopy;
    s.spriteSet = 5;
    s.name = "Spirit";
    gBattleManCount = 5;
    s.spirit = 1;
    s.member = 0;
    s.spiritOrder = 3;
    a.gauge = 1000;
    a.highlight = 1;
    b.gauge = 990;
    c.gauge = 100;
    c.out = 1;
    d.gauge = 0;
    SEL = 20;
    gMemberBattle[0].charge = 48;
    gMemberBattle[1].charge = 20;
    gMemberBattle[2].charge = 48;
    gMemberBattle[3].charge = 48;
    SetAccumulatorCap(500);
    AddToAccumulator(260);
    SetAccumulatorGaugeOn(1);
    gAutoAttack = 1;
    std::vector<uint64_t> screens;
    std::vector<int> numbers;
    for (int f = 0; f < 40; ++f) {
        if (f == 3) {
            SetGauges(b, 7, 60, 40);  // life falls from 300 to 7
            gMemberBattle[0].charge = 0;
        }
        if (f == 6) b.gauge = 1000;  // the gauge fills: the name comes, and swells
        if (f == 10) {
            SetGauges(d, 29, 2, 5);
            gAutoAttack = 0;
            AddToAccumulator(100);
        }
        if (f == 20) {
            SetGauges(a, 419, 121, 0);
            gAutoAttack = 1;
            gMemberBattle[1].charge = 48;
        }
        if (f == 30) {
            gBattle.battleDebug = 1;
            gDebugOverlay = 1;
        }
        if (f == 31) gDebugOverlay = 0;
        const Shot shot = Frame(DrawPartyStatus);
        screens.push_back(shot.screen);
        if (f % 4 != 3 && f != 39) continue;
        for (int k = 0; k < 4; ++k) {
            const HudSlot& h = gHud.slots[k];
            for (int i = 0; i < 3; ++i) {
                numbers.push_back(h.valueShown[i]);
                numbers.push_back(h.barShown[i]);
            }
            numbers.push_back(h.chargeShown);
            numbers.push_back(h.swelling);
        }
        numbers.push_back(gHud.accumShown);
        numbers.push_back(gHud.autoBoxX);
    }
    gBattle.battleDebug = 0;
    const std::vector<uint64_t> wantScreens = {
        0xdce38f49e5bb98eaull, 0x57508933785b102cull, 0xf5b2bbd899ff45dcull,
        0xee64658de185a049ull, 0x92b731d37f04bee3ull, 0xb9f09b1c4a3e3a53ull,
        0x6a3816e079467d3aull, 0xf87d8c8f8ea68277ull, 0x5dbf0b651c212878ull,
        0x3c222d1672f37d95ull, 0x7514825a8f00180bull, 0x200cc430b79916c3ull,
        0x33b3ac130233eedaull, 0x239f1b0e8c0f0a27ull, 0xe27f735ac129a243ull,
        0x7a0d91d047cf1ed8ull, 0xacd81b5a10f288c7ull, 0xab2920439a0e3b86ull,
        0x0d120d6daef20505ull, 0xd83f225eb519627full, 0xdaf79a947b3090adull,
        0x09713da20c76940aull, 0xed737fdcf71f8cfdull, 0x43152dbd59a3c498ull,
        0xb6e9c92561e53a8dull, 0x123fc28971edebffull, 0x05c6a29472e92663ull,
        0x2bc877e9a22b3734ull, 0x2c9f2f2a452feea0ull, 0x7b6e406a48066834ull,
        0x36c085adf2aa1281ull, 0x91de671d337becd5ull, 0x9446dcf529e28b1dull,
        0xdd34d276de85d191ull, 0x22d101d727bf3445ull, 0x087ad933bcda3365ull,
        0xe0803f66e64f45bbull, 0xf045befa9b19fd30ull, 0xe9f1d484cb7d855full,
        0xb6f232d925d1c2a7ull,
    };
    const std::vector<int> wantNumbers = {
        420, 48, 120, 48, 90, 48, 43, 1, 270, 45, 60, 48, 40, 48, 20, 0, 200, 48, 50, 48, 50, 48, 48, 0, 30, 48, 9, 48, 5, 48, 48, 0, 4, 54,
        420, 48, 120, 48, 90, 48, 23, 1, 150, 33, 60, 48, 40, 48, 20, 1, 200, 48, 50, 48, 50, 48, 48, 0, 30, 48, 9, 48, 5, 48, 48, 0, 8, 64,
        420, 48, 120, 48, 90, 48, 6, 1, 30, 21, 60, 48, 40, 48, 20, 1, 200, 48, 50, 48, 50, 48, 48, 0, 29, 46, 7, 42, 5, 48, 48, 0, 12, 0,
        420, 48, 120, 48, 90, 48, 0, 1, 7, 9, 60, 48, 40, 48, 20, 1, 200, 48, 50, 48, 50, 48, 48, 0, 29, 46, 3, 30, 5, 48, 48, 0, 16, 0,
        420, 48, 120, 48, 90, 48, 0, 0, 7, 5, 60, 48, 40, 48, 20, 1, 200, 48, 50, 48, 50, 48, 48, 0, 29, 46, 2, 18, 5, 48, 48, 0, 20, 0,
        419, 47, 121, 48, 50, 36, 0, 0, 7, 1, 60, 48, 40, 48, 32, 1, 200, 48, 50, 48, 50, 48, 48, 0, 29, 46, 2, 14, 5, 48, 48, 0, 24, 54,
        419, 47, 121, 48, 10, 24, 0, 0, 7, 1, 60, 48, 40, 48, 40, 0, 200, 48, 50, 48, 50, 48, 48, 0, 29, 46, 2, 10, 5, 48, 48, 0, 28, 64,
        419, 47, 121, 48, 0, 12, 0, 0, 7, 1, 60, 48, 40, 48, 44, 0, 200, 48, 50, 48, 50, 48, 48, 0, 29, 46, 2, 10, 5, 48, 48, 0, 32, 66,
        419, 47, 121, 48, 0, 6, 0, 0, 7, 1, 60, 48, 40, 48, 48, 0, 200, 48, 50, 48, 50, 48, 48, 0, 29, 46, 2, 10, 5, 48, 48, 0, 36, 66,
        419, 47, 121, 48, 0, 2, 0, 0, 7, 1, 60, 48, 40, 48, 48, 0, 200, 48, 50, 48, 50, 48, 48, 0, 29, 46, 2, 10, 5, 48, 48, 0, 40, 66
    };
    EXPECT_EQ(screens, wantScreens);
    EXPECT_EQ(numbers, wantNumbers);
    if (screens != wantScreens) {
        for (uint64_t v : screens) std::printf("0x%016llxull,\n", (unsigned long long)v);
    }
    if (numbers != wantNumbers) {
        for (size_t i = 0; i < numbers.size(); ++i) std::printf("%d,%s", numbers[i], i % 34 == 33 ? "\n" : " ");
        std::printf("\n");
    }
}

}  // namespace
}  // namespace hud_film
