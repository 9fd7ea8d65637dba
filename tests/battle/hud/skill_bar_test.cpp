// The skill list's selection bar: 192 pixels wide from the panel's left
// edge (x 224), 24 high from 4 over the chosen row. The list drawn with
// the first row chosen and with the third differs, over the first row's
// bar, in exactly the columns 224 to 415.
#include <vector>

#include "tests/battle/input/panel_fixture.h"

namespace {

using SkillBarPins = PanelPinTest;

TEST_F(SkillBarPins, TheSelectionBarIsAsWideAsTheList) {
    constexpr uint16_t kSweep = 110;
    ObjFixedFields kind;
    kind.kind = 20;
    Table({{kSweep, ObjectRecordBytes("Sweep", 0x10, {{11, 0x10}, {13, 1}, {14, 0x8006}}, kind)}},
          {{1, ActionRecordBytes(80, 4, 0)}});
    Commander();
    for (int i = 0; i < 3; ++i) Learn(0, kSweep);
    auto drawWith = [&](int cursor) {
        Fill();
        fMenu = 8;
        gSkillCursor = cursor;
        DrawCommandMenu();
        std::vector<uint16_t> shot;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) shot.push_back(*BackPixel(x, y));
        return shot;
    };
    const std::vector<uint16_t> first = drawWith(1), third = drawWith(3);
    for (int y = 167; y < 189; ++y) {  // the gradient's first and last rows add nothing
        SCOPED_TRACE(y);
        int left = 640, right = -1;
        for (int x = 0; x < 640; ++x)
            if (first[size_t(y * 640 + x)] != third[size_t(y * 640 + x)]) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        EXPECT_EQ(left, 224);
        EXPECT_EQ(right, 415);
    }
}

}  // namespace
