// A sample install with a broken data file, played as a player would: a
// new game, its opening, a walk into the woods and back. The game names the
// file in one box and play goes on, however many roles, acts and items the
// file would have given (a missing character pack was one box for every
// role at every map load and every frame; a missing object file one for
// every item of the starting bag).
#include "sample_game.h"

#include <filesystem>

#include "world/map/map.h"
#include "world/map/map_load.h"

namespace {

enum class Break { kMissing, kEmpty, kCut };

struct BrokenFile {
    const char* file;
    Break how;
};
void PrintTo(const BrokenFile& b, std::ostream* os) {
    static const char* const kHow[] = {"missing", "empty", "cut"};
    *os << b.file << " " << kHow[int(b.how)];
}

class MissingFileSampleTest : public SampleGameTest, public ::testing::WithParamInterface<BrokenFile> {
protected:
    void BreakFile(const BrokenFile& b) {
        const std::string path = install.Path() + b.file;
        switch (b.how) {
        case Break::kMissing: std::filesystem::remove(path); break;
        case Break::kEmpty: std::filesystem::resize_file(path, 0); break;
        // Cut inside its entries: the head and the index are whole.
        case Break::kCut: std::filesystem::resize_file(path, std::filesystem::file_size(path) * 3 / 4); break;
        }
    }
};

TEST_P(MissingFileSampleTest, TheFileIsNamedInOneBoxAndPlayGoesOn) {
    BreakFile(GetParam());
    StartNewGame();
    FinishOpening();
    Frames(40);
    // Into the woods and back to the village: two more map loads.
    LoadCity(2, 2, 15, 0, 0, 0, 0);
    Frames(40);
    EXPECT_EQ(gCurrentMap, 2u);
    LoadCity(1, 24, 11, 0, 0, 0, 0);
    Frames(40);
    EXPECT_EQ(gCurrentMap, 1u);
    EXPECT_TRUE(TalkIdle());
    const auto& boxes = HeadlessMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u) << boxes.size() << " boxes, the first: " << (boxes.empty() ? "" : boxes[0].caption);
    EXPECT_NE(boxes[0].text.find(install.Path() + GetParam().file), std::string::npos) << boxes[0].text;
}

std::string CaseName(const ::testing::TestParamInfo<BrokenFile>& info) {
    static const char* const kHow[] = {"Missing", "Empty", "Cut"};
    return std::string(info.param.file[0] == 'a' ? "CharacterActs" : "Objects") + kHow[int(info.param.how)];
}

INSTANTIATE_TEST_SUITE_P(BrokenFiles, MissingFileSampleTest,
                         ::testing::Values(BrokenFile{"all_char.act", Break::kMissing},
                                           BrokenFile{"all_char.act", Break::kEmpty},
                                           BrokenFile{"all_char.act", Break::kCut},
                                           BrokenFile{"mon.dat", Break::kMissing},
                                           BrokenFile{"mon.dat", Break::kEmpty},
                                           BrokenFile{"mon.dat", Break::kCut}),
                         CaseName);

} // namespace
