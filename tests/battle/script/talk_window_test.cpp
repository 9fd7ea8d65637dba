// The dialogue instructions (2 say, 44 note, 59 bubble) and what they take
// from the ones before them (4 the option word, 35 the style, 42 the name).
#include "tests/battle/script/script_op_fixture.h"

#include "world/role/dialog_setup.h"

namespace script_ops {
namespace {

struct Place {
    const char* speaker;
    int32_t x, y;  // the anchor; y -1: the role's drawing origin
    int dx, dy;    // added to the drawing origin
};

TEST_F(ScriptPinTest, ADialogueStandsAtItsSpeaker) {
    const Place places[] = {{"1000", 490, 180, 0, 0}, {"0", 120, 200, 0, 0}, {"1", 160, 260, 0, 0},
                            {"20", 527, 287, 0, 0}};
    for (const char* op : {"say", "note"}) {
        for (const Place& p : places) {
            SCOPED_TRACE(testing::Message() << op << " " << p.speaker);
            FreeDialogList();
            LoadOne(std::string(op) + " " + p.speaker + " \"hi\"");
            gMonRoles[0].highlight = gMonRoles[1].highlight = gManRoles[0].highlight = 1;
            RunFightScript();
            ASSERT_NE(gDialogList, nullptr);
            EXPECT_EQ(gDialogList->anchorX, p.x);
            EXPECT_EQ(gDialogList->anchorY, p.y);
            EXPECT_EQ(gDialogList->kind, 2);
            EXPECT_EQ(gManRoles[0].scriptAct, std::string(p.speaker) == "20" ? 36 : 0);
            const bool enemy = std::string(p.speaker) == "0" || std::string(p.speaker) == "1";
            if (std::string(op) == "say") {
                EXPECT_EQ(gDialogList->flags & (kDlgFromOrigin | kDlgAutoAdvance | kDlgNoWait), uint32_t(kDlgFromOrigin));
                EXPECT_EQ(gDialogList->autoTime, kDialogNoAutoTime);
                EXPECT_EQ(Stop, 1);
                EXPECT_EQ(FigScriptState().op, 2);
                // The speaker's side lost its highlight, the other side not yet.
                EXPECT_EQ(gMonRoles[0].highlight, enemy ? 0u : 1u);
                EXPECT_EQ(gManRoles[0].highlight, std::string(p.speaker) == "20" ? 0u : 1u);
                FreeDialogList();
                RunFightScript();
            } else {
                EXPECT_EQ(gDialogList->flags & (kDlgFromOrigin | kDlgAutoAdvance | kDlgNoWait),
                          uint32_t(kDlgFromOrigin | kDlgAutoAdvance | kDlgNoWait));
            }
            // Once done, every role lost its highlight and the fight goes on.
            EXPECT_EQ(FigScriptState().op, 46);
            EXPECT_EQ(gMonRoles[0].highlight, 0u);
            EXPECT_EQ(gMonRoles[1].highlight, 0u);
            EXPECT_EQ(gManRoles[0].highlight, 0u);
            EXPECT_EQ(Stop, 0);
            EXPECT_EQ(gBattleLive, 1u);
            EXPECT_EQ(fMenu, 0);
        }
    }
}

// A bubble stands at the speaker's held x and drawing origin's y; a party
// speaker's bubble 60 to the left and 20 up.
TEST_F(ScriptPinTest, ABubbleStandsAtTheSpeakersHead) {
    for (const char* s : {"1000", "1", "20"}) {
        SCOPED_TRACE(s);
        FreeDialogList();
        LoadOne(std::string("bubble ") + s + " \"hi\"");
        int32_t x = 490, y = 180;
        if (std::string(s) != "1000") {
            Role* r = RoleById(std::atoi(s));
            int16_t hx, hy, ox, oy;
            r->GetRolePos(&hx, &hy);
            r->GetDrawOrigin(&ox, &oy);
            x = hx;
            y = oy;
            if (r->side == 1) x -= 60, y -= 20;
        }
        RunFightScript();
        ASSERT_NE(gDialogList, nullptr);
        EXPECT_EQ(gDialogList->anchorX, x);
        EXPECT_EQ(gDialogList->anchorY, y);
        EXPECT_EQ(gDialogList->kind, 2);
        EXPECT_EQ(gDialogList->flags & kDlgFromOrigin, 0u);
        EXPECT_EQ(gDialogList->autoTime, kDialogNoAutoTime);
        EXPECT_EQ(FigScriptState().op, 59);
        FreeDialogList();
        RunFightScript();
        EXPECT_EQ(FigScriptState().op, 46);
    }
}

// The option word times the next note only; the style marks the next
// window only; the name captions windows until one closes.
TEST_F(ScriptPinTest, TheOptionStyleAndNameGoToTheNextWindow) {
    Load("battle 1\n  dlgoption 25\n  note 1000 \"a\"\n  note 1000 \"b\"\n  style\n  note 1000 \"c\"\n"
         "  note 1000 \"d\"\n  name \"Bob\"\n  say 1000 \"e\"\n  say 1000 \"f\"\n  fight 0\n");
    std::vector<DialogNode> seen;
    for (int call = 0; call < 40 && FigScriptState().running && FigScriptState().op != 1; ++call) {
        RunFightScript();
        for (DialogNode* n = gDialogList; n; n = n->next) {
            seen.push_back(*n);
            seen.back().next = nullptr;
        }
        FreeDialogList();
    }
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].autoTime, 25);
    EXPECT_EQ(seen[1].autoTime, kDialogNoAutoTime);
    EXPECT_EQ(seen[0].flags & 0xA0, 0u);
    EXPECT_EQ(seen[2].flags & 0xA0, 0xA0u);
    EXPECT_EQ(seen[3].flags & 0xA0, 0u);
    EXPECT_STREQ(seen[4].caption, "Bob");
    EXPECT_STREQ(seen[5].caption, "");
}

}  // namespace
}  // namespace script_ops
