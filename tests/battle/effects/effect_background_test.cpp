// The effect background: KeepEffectBackground takes the field from the back
// buffer (making its surface once), PutEffectBackground puts it back and is
// false while either surface is missing, DropEffectBackground frees it.
#include <gtest/gtest.h>

#include "battle/effects/effect_layers.h"
#include "draw/surface.h"

namespace {

class EffectBackgroundPins : public ::testing::Test {
protected:
    void SetUp() override {
        // The global back buffer is kept aside so TearDown can put it back after the test's 4x3
        // surface replaces it.
        saved_ = gBackBuffer;
        ResetEffectLayers();
        back_ = CreateSurface(4, 3);
        gBackBuffer = back_;
    }
    void TearDown() override {
        // The field is dropped before the back surface is freed. The global is nulled first so it
        // never points at the freed surface.
        DropEffectBackground();
        ResetEffectLayers();
        gBackBuffer = nullptr;
        FreeSurface(back_);
        gBackBuffer = saved_;
    }
    // Each pixel gets base + y*16 + x, so every position has its own value. With 4x3 and base
    // 0x100, pixel (3,2) is 0x123. The pitch is halved to index 16-bit pixels.
    static void Fill(Surface* s, uint16_t base) {
        for (int y = 0; y < s->height; ++y)
            for (int x = 0; x < s->width; ++x) s->pixels[y * (s->pitch / 2) + x] = uint16_t(base + y * 16 + x);
    }
    static uint16_t At(const Surface* s, int x, int y) { return s->pixels[y * (s->pitch / 2) + x]; }
    Surface* saved_ = nullptr;
    Surface* back_ = nullptr;
};

TEST_F(EffectBackgroundPins, PutIsFalseAndCopiesNothingWhileNoFieldIsKept) {
    Fill(back_, 0x100);
    ASSERT_EQ(gEffects.field, nullptr);
    EXPECT_FALSE(PutEffectBackground());
    EXPECT_EQ(At(back_, 0, 0), 0x100);
    EXPECT_EQ(At(back_, 3, 2), 0x100 + 2 * 16 + 3);
}

TEST_F(EffectBackgroundPins, KeepThenPutRestoresTheFieldOverALaterFrame) {
    Fill(back_, 0x200);
    KeepEffectBackground();
    ASSERT_NE(gEffects.field, nullptr);
    EXPECT_EQ(gEffects.field->width, 4);
    EXPECT_EQ(gEffects.field->height, 3);
    Surface* const field = gEffects.field;
    // Refilling with 0x700 stands for a later frame drawn over the field. The put must overwrite
    // every pixel of it with the kept 0x200 values.
    Fill(back_, 0x700);
    EXPECT_TRUE(PutEffectBackground());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(At(back_, x, y), 0x200 + y * 16 + x);
        }
    // A second keep takes the new frame into the same surface.
    Fill(back_, 0x300);
    KeepEffectBackground();
    // The kept pointer is unchanged, so a second keep reuses the surface made by the first.
    EXPECT_EQ(gEffects.field, field);
    Fill(back_, 0x900);
    EXPECT_TRUE(PutEffectBackground());
    EXPECT_EQ(At(back_, 2, 1), 0x300 + 16 + 2);
}

TEST_F(EffectBackgroundPins, PutIsFalseWithoutABackBufferAndKeepMakesNoField) {
    gBackBuffer = nullptr;
    KeepEffectBackground();
    EXPECT_EQ(gEffects.field, nullptr);
    gBackBuffer = back_;
    KeepEffectBackground();
    ASSERT_NE(gEffects.field, nullptr);
    // A field now exists, so the false result here comes only from the missing back buffer.
    gBackBuffer = nullptr;
    EXPECT_FALSE(PutEffectBackground());
    gBackBuffer = back_;
    DropEffectBackground();
    EXPECT_EQ(gEffects.field, nullptr);
    EXPECT_FALSE(PutEffectBackground());
}

}  // namespace
