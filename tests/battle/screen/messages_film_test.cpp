// The message queue filmed: messages of every placing and moving kind, with
// colour codes and two-byte characters, from their first frame until the
// queue is empty; each frame's whole screen by its digest, with the texts
// drawn and the queue's counts.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "battle/screen/battle_messages.h"
#include "tests/battle/hud/hud_film_fixture.h"

namespace hud_film {
namespace {

class MessagesFilm : public HudFilmTest {
protected:
    void TearDown() override {
        ClearBattleMessages();
        HudFilmTest::TearDown();
    }
    static int QueueLength() {
        int n = 0;
        for (const BattleMessage* m = gBattleMsgs; m; m = m->next) ++n;
        return n;
    }
    // Films the queue until it is empty (at most 60 frames): each frame's
    // digest, queue length, stack and block counts, folded into one list.
    static std::vector<uint64_t> Film() {
        std::vector<uint64_t> out;
        for (int f = 0; f < 60 && gBattleMsgs != nullptr; ++f) {
            const Shot s = Frame(DrawBattleMessages);
            out.push_back(s.screen);
            out.push_back(uint64_t(QueueLength()) * 10000 + uint64_t(gMsgStackCount) * 100 + uint64_t(gMsgBlockCount));
        }
        return out;
    }
    static void Expect(const std::vector<uint64_t>& got, const std::vector<uint64_t>& want) {
        EXPECT_EQ(got, want);
        if (got != want) {
            std::printf("    {\n");
            for (size_t i = 0; i < got.size(); i += 2)
                std::printf("        0x%016llxull, %llu,\n", (unsigned long long)got[i], (unsigned long long)got[i + 1]);
            std::printf("    }\n");
        }
    }
};

TEST_F(MessagesFilm, PlacedStackedAndBlocking) {
    EXPECT_EQ(AddBattleMessage(100, 50, 3, "plain", 0), 0);
    EXPECT_EQ(AddBattleMessage(100, 80, 4, "$1pa$2le$3red$9w$", kMsgAtLeft | kMsgStrip), 0);
    EXPECT_EQ(AddBattleMessage(0, 100, 5, "centre", kMsgCentred | kMsgStacked), 0);
    EXPECT_EQ(AddBattleMessage(0, 100, 2, "\xA4\x40\xA4\x40two", kMsgCentred | kMsgStacked | kMsgBlocking | kMsgBanner), 0);
    EXPECT_EQ(AddBattleMessage(0, 0, 9, "refused", 0), 1);
    Expect(Film(), {
               0xb9a0e6b359a5c31full, 40201,
               0xb9a0e6b359a5c31full, 30100,
               0x37ec16d4c8401d9cull, 20000,
               0x8c43a186d8f5a067ull, 10000,
               0x4a0e3240b13d7e6bull, 0,
           });
}

TEST_F(MessagesFilm, SlidingAndDropping) {
    EXPECT_EQ(AddBattleMessage(0, 0, 4, "right", kMsgSlideRight), 0);
    EXPECT_EQ(AddBattleMessage(0, 0, 3, "$2left", kMsgSlideLeft), 0);
    EXPECT_EQ(AddBattleMessage(0, 0, 5, "dropping", kMsgDrop), 0);
    Expect(Film(), {
               0xfee264ba391e0db8ull, 30000,
               0x93b1008e10e85d40ull, 30000,
               0x387d37c2a2b56cf9ull, 30000,
               0xd4e5bccea435d0ecull, 30000,
               0x6d5b5971452a1cd5ull, 30000,
               0x5f3cf829fab93578ull, 30000,
               0x02911cdf0bad3e53ull, 20000,
               0x7096f6eb11dd4ca3ull, 10000,
               0xac4c7ef4782d1423ull, 10000,
               0xe0d7177a74e54383ull, 0,
           });
}

}  // namespace
}  // namespace hud_film
