// The info boxes pinned whole: the selected object's box for each element
// and use count (its tinted ground, its gradient, its frame and rows), the
// guardian's box and the stack-count box for each choice, each by the
// pictures drawn and the whole screen's digest.
#include <cstdio>
#include <functional>
#include <vector>

#include "draw/widgets.h"
#include <string>
#include <vector>

#include "battle/hud/hud_pieces.h"
#include "battle/hud/hud_state.h"
#include "tests/battle/hud/hud_film_fixture.h"
#include "tools/obj_db_writer.h"
#include "world/org/count_list.h"
#include "world/org/obj_tables.h"

namespace hud_film {
namespace {

class InfoBoxFilms : public HudFilmTest {
protected:
    void TearDown() override {
        CloseObjFiles();
        HudFilmTest::TearDown();
    }
    // An object 300 with attack 11, defence 122, speed 7 and the element
    // bytes given.
    static void Object(const std::vector<int8_t>& element) {
        CloseObjFiles();
        ObjFixedFields fixed;
        for (int e = 0; e < 5; ++e) fixed.element[e] = element[size_t(e)];
        gObjFiles.mon = BuildMonDat(
            {{300, ObjectRecordBytes("Axe", 0, {{kObjStatBonus0, 11}, {kObjStatBonus1, 122}, {kObjAgility, 7}}, fixed)}}, {});
        gObjFiles.monOpen = true;
        gHud.infoId = 0;
    }
    static void Expect(const char* what, const Shot& s, const char* calls, uint64_t screen) {
        const std::string got = CallsText(s.calls);
        EXPECT_TRUE(got == (calls ? calls : "") && s.screen == screen)
            << "{\"" << what << "\", ..., \"" << got << "\", 0x" << std::hex << s.screen << "ull},";
    }
};

TEST_F(InfoBoxFilms, TheObjectBoxByElementAndUses) {
    struct Case {
        const char* what;
        std::vector<int8_t> element;
        int uses;
        const char* calls;
        uint64_t screen;
    };
    const Case cases[] = {
        {"first", {3, 0, 0, 0, 0}, 10, "box@96,96-152,150;", 0x6229c5f41028a184ull},
        {"second", {0, 2, 0, 0, 0}, 11, "box@96,96-152,150;", 0x3f5ae542b387a83eull},
        {"third", {0, 0, 1, 5, 0}, 10, "box@96,96-152,150;", 0x69c58a79a7bfa1c3ull},
        {"fourth", {0, 0, 0, 4, 0}, 10, "box@96,96-152,150;", 0x6a64892f8ad00a77ull},
        {"fifth", {0, 0, 0, 0, 9}, 10, "box@96,96-152,150;", 0xe6b4a4127aeea31dull},
        {"none", {0, 0, 0, 0, 0}, 10, "box@96,96-152,150;", 0x715726828e2b9a84ull},
        {"nine uses", {3, 0, 0, 0, 0}, 9, "box@96,96-152,150;", 0xed5a395722f129a0ull},
    };
    SEL = 20;
    ManRole& r = Member(0, 0, 300, 60, 40, "Hero");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object(c.element);
        r.selectedItemId = 300;
        FreeFameLists();
        SetCount(&gFameList1, 300, c.uses);
        Expect(c.what, Frame([] { DrawSelectedItemInfo(100, 100); }), c.calls, c.screen);
    }
}

TEST_F(InfoBoxFilms, TheGuardianAndStackCountBoxes) {
    Object({0, 0, 0, 0, 0});
    SEL = 20;
    ManRole& ally = Member(0, 0, 300, 60, 40, "Hero");
    ManRole& guard = Member(1, 1, 300, 60, 40, "G1");
    ally.selectedItemId = 300;
    guard.guard = 1;
    struct Case {
        const char* what;
        std::function<void()> draw;
        const char* calls;
        uint64_t screen;
    };
    const Case cases[] = {
        {"guardian", [] { DrawGuardianInfo(100, 100); }, "box@96,96-156,152;9142/19@122,108;9142/19@122,124;9142/19@122,140;", 0x2506bdf1f78d7fb0ull},
        {"count 0", [] { DrawItemCounts(200, 150, 0); }, "box@198,150-298,166;box@198,182-298,206;9130/0@208,146;", 0x5b0987ccd3a61b23ull},
        {"count 1", [] { DrawItemCounts(200, 150, 1); }, "box@198,150-298,166;box@198,182-298,206;9130/0@208,146;", 0x83380343566682e3ull},
        {"count 2", [] { DrawItemCounts(200, 150, 2); }, "box@198,150-298,166;box@198,182-298,206;9130/0@208,146;", 0xdb98eeebb8dbe2e3ull},
        {"count 3", [] { DrawItemCounts(200, 150, 3); }, "box@198,150-298,166;box@198,182-298,206;9130/0@208,146;", 0x5b0987ccd3a61b23ull},
        {"count no ally", [] { SEL = 19; DrawItemCounts(200, 150, 1); SEL = 20; }, "box@198,150-298,166;box@198,182-298,206;", 0x60ee7bdbfdef8b23ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Expect(c.what, Frame(c.draw), c.calls, c.screen);
    }
}

}  // namespace
}  // namespace hud_film

namespace hud_film {
namespace {

// Without the window frame's act (9110) the boxes draw no frame: their
// grounds show whole, the gradient to its last column and row.
class InfoBoxWithoutFrame : public InfoBoxFilms {
protected:
    void AddArt(std::vector<TswEntryData>& pictures, std::vector<PackEntryData>& acts) override {
        InfoBoxFilms::AddArt(pictures, acts);
        std::erase_if(acts, [](const PackEntryData& a) { return a.index == 110; });
    }
};

TEST_F(InfoBoxWithoutFrame, TheObjectBoxsGroundsReachTheirEdges) {
    SEL = 20;
    ManRole& r = Member(0, 0, 300, 60, 40, "Hero");
    for (int uses : {9, 10}) {
        SCOPED_TRACE(uses);
        Object({3, 0, 0, 0, 0});
        r.selectedItemId = 300;
        FreeFameLists();
        SetCount(&gFameList1, 300, uses);
        // The ground as the rule makes it: 64 x 66 tinted, and with ten uses
        // the element's gradient over it.
        Fill(kGround);
        FillMenuRect(100, 100, 64, 66, 0, 4, 4, kFillTint);
        if (uses >= 10) FillMenuRect(100, 100, 64, 66, 31, 31, 1, kFillGradient);
        std::vector<uint16_t> want;
        for (int y = 96; y < 170; ++y)
            for (int x = 96; x < 168; ++x) want.push_back(At(x, y));
        Fill(kGround);
        // The rows' texts (pinned above) are left out: no text is drawn
        // without the locked pixels.
        uint16_t* const pixels = gBackPixels;
        gBackPixels = nullptr;
        DrawSelectedItemInfo(100, 100);
        gBackPixels = pixels;
        std::vector<uint16_t> got;
        for (int y = 96; y < 170; ++y)
            for (int x = 96; x < 168; ++x) got.push_back(At(x, y));
        EXPECT_EQ(got, want);
    }
}

}  // namespace
}  // namespace hud_film
