// The hit events of the hit acts, each on its own: the hit (with and
// without the hurt mark), the hurt mark alone, the holds by their kind; on
// one target, over the enemies, over the party (the spirit, the flagged,
// the out passed over) and a member's act over its own side, applied at the
// hit.
#include <cstdio>
#include <vector>

#include "base/settings.h"
#include "battle/battle_frame.h"
#include "battle/screen/battle_tint.h"
#include "draw/act_pack.h"
#include "tests/battle/action/act_pack_fixture.h"

namespace {

// Acts of two frames raising the event word on their first frame.
constexpr uint16_t kFirstAct = 700;
const uint16_t kEvents[] = {0x1, 0x10, 0x11, 0x4, 0x1008, 0x2008, 0x4008, 0x3008, 0x2000, 0x8, 0x1000, 0x0, 0x408, 0x400};

constexpr uint16_t kLoopAct = 750;  // never ends

uint16_t ActOf(uint16_t ev) {
    for (size_t i = 0; i < std::size(kEvents); ++i)
        if (kEvents[i] == ev) return uint16_t(kFirstAct + i);
    return 0;
}

struct Seen {
    bool hurt;
    int shown;     // numbers shown
    bool hit;      // the hit gathered
    uint32_t holdDone;
    uint16_t hold0, hold1;
};

class HitEventsPins : public ActPackTest {
protected:
    void SetUp() override {
        ActPackTest::SetUp();
        UseDefaultPerformers();
        std::vector<PackEntryData> acts;
        for (uint16_t ev : kEvents) {
            char text[64];
            std::snprintf(text, sizeof text, "SD 0 PA 0 AT %u ED PA 1 O2", unsigned(ev));
            acts.push_back({ActOf(ev), Entry(text)});
        }
        acts.push_back({kLoopAct, Entry("SD 0 PA 0 ED PA 1 OV")});
        WriteActs(acts);
    }
    // A fresh battle: the first member (20) acting, `enemies` enemies of
    // 5000 life.
    ManRole& MemberActing(int enemies) {
        ResetBattleServices();
        ResetActionState();
        ManRole& m = Member(0, 0);
        for (int i = 0; i < enemies; ++i) Enemy(i, 5000);
        Turn(20);
        m.BeginRoleAction(0);
        return m;
    }
    static void ExpectSeen(Role& r, const Seen& s, int32_t gathered, int32_t hit) {
        EXPECT_EQ(r.IsHurtMarked(), s.hurt ? 1u : 0u);
        EXPECT_EQ(r.shownCursor, s.shown);
        EXPECT_EQ(gathered, s.hit ? hit : 0);
        EXPECT_EQ(r.holdTimerDone, s.holdDone);
        EXPECT_EQ(r.holdTimer[0], s.hold0);
        EXPECT_EQ(r.holdTimer[1], s.hold1);
    }
};

// The hit act on one target: each event word's effect on the target.
TEST_F(HitEventsPins, EachEventOnOneTarget) {
    struct Case {
        uint16_t ev;
        Seen seen;
    };
    const Case cases[] = {
        {0x1, {true, 1, true, 0, 0, 0}},     {0x10, {false, 1, true, 0, 0, 0}},
        {0x11, {true, 1, true, 0, 0, 0}},    {0x4, {true, 0, false, 0, 0, 0}},
        {0x1008, {false, 0, false, 1, 0, 0}}, {0x2008, {false, 0, false, 0, 30, 2}},
        {0x4008, {false, 0, false, 0, 30, 3}}, {0x3008, {false, 0, false, 1, 0, 0}},
        {0x2000, {false, 0, false, 0, 0, 0}}, {0x8, {false, 0, false, 0, 0, 0}},
        {0x0, {false, 0, false, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.ev);
        ManRole& m = MemberActing(1);
        MonRole& e = gMonRoles[0];
        m.skillAmount = 120;  // no command running: the prepared power as it is
        e.holdTimer[0] = e.holdTimer[1] = 7;
        Seen seen = c.seen;
        if (seen.hold0 == 0 && !seen.holdDone) seen.hold0 = seen.hold1 = 7;
        EXPECT_EQ(PlayTargetHitAct(&e, &m, ActOf(c.ev), 0), 0);
        ExpectSeen(e, seen, gHitLife[0], 120);
        // The second frame ends the act and raises nothing more.
        EXPECT_EQ(PlayTargetHitAct(&e, &m, ActOf(c.ev), 0), 1);
        EXPECT_EQ(e.shownCursor, seen.shown);
    }
}

// The one act over the enemies (a member's): the events reach every
// standing enemy, never the one that is out; the hold is event 0x1000 on
// its own (the one act's own rule), with or without 0x8.
TEST_F(HitEventsPins, EachEventOverTheEnemies) {
    struct Case {
        uint16_t ev;
        Seen seen;  // on each standing enemy
    };
    const Case cases[] = {
        {0x1, {true, 1, true, 0, 0, 0}},      {0x10, {false, 1, true, 0, 0, 0}},
        {0x4, {true, 0, false, 0, 0, 0}},     {0x1008, {false, 0, false, 1, 0, 0}},
        {0x1000, {false, 0, false, 1, 0, 0}}, {0x2008, {false, 0, false, 0, 0, 0}},
        {0x8, {false, 0, false, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.ev);
        ManRole& m = MemberActing(3);
        gMonRoles[1].SetOut(1);
        m.skillAmount = 120;
        EXPECT_EQ(PlaySideHitAct(&gMonRoles[0], &m, ActOf(c.ev), 0, 1), 0);
        for (int i : {0, 2}) {
            SCOPED_TRACE(i);
            ExpectSeen(gMonRoles[i], c.seen, gHitLife[i], 120);
        }
        ExpectSeen(gMonRoles[1], Seen{false, 0, false, 0, 0, 0}, gHitLife[1], 120);
        EXPECT_EQ(gActionLife, 0);
        EXPECT_EQ(PlaySideHitAct(&gMonRoles[0], &m, ActOf(c.ev), 0, 1), 1);
    }
}

// The one act over the party (an enemy's): the members take the hit; the
// spirit, a flagged member, one with the out status and one that is out
// are passed over.
TEST_F(HitEventsPins, AnEnemysActOverThePartyPassesOverTheSpiritTheFlaggedAndTheOut) {
    MonRole& e = Enemy(0, 5000);
    for (int i = 0; i < 5; ++i) Member(i, i % 4, 3000);
    gManRoles[1].spirit = 1;
    gManRoles[2].spareFlag = 1;
    gManRoles[3].SetRoleStatusBits(kStatusOut);
    gManRoles[4].out = 1;  // out (its record is the first member's, left whole)
    Turn(0);
    e.BeginRoleAction(0);
    e.skillAmount = uint16_t(100 + gManRoles[0].GetRoleDefence());
    EXPECT_EQ(PlaySideHitAct(&gManRoles[0], &e, ActOf(0x1), 0, 1), 0);
    EXPECT_EQ(gManRoles[0].IsHurtMarked(), 1u);
    EXPECT_EQ(gManRoles[0].shownCursor, 1);
    EXPECT_EQ(gHitLife[0], 101);
    for (int i = 1; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gManRoles[i].IsHurtMarked(), 0u);
        EXPECT_EQ(gManRoles[i].shownCursor, 0);
        EXPECT_EQ(gHitLife[i], 0);
    }
    // Nothing is applied at the hit: the action applies it at its end.
    EXPECT_EQ(Life(gManRoles[0]), 3000);
}

// A member's act over its own side (the member acting, its command set on
// the party) applies each member's amount at the hit: the life moves at
// once and nothing is left gathered.
TEST_F(HitEventsPins, AMembersActOverItsOwnSideAppliesAtTheHit) {
    ManRole& m = Member(0, 0, 3000);
    Member(1, 1, 3000);
    Enemy(0);
    Turn(20, 1);
    gManActing = 1;
    m.BeginRoleAction(1);
    m.skillAmount = uint16_t(100 + gManRoles[1].GetRoleDefence());
    EXPECT_EQ(PlaySideHitAct(&gManRoles[1], &m, ActOf(0x1), 0, 1), 0);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gManRoles[i].shownCursor, 1);
        EXPECT_EQ(gHitLife[i], 0);
        EXPECT_EQ(gHitSpirit[i], 0);
        EXPECT_EQ(gHitStamina[i], 0);
    }
    EXPECT_EQ(Life(gManRoles[1]), 3000 - gManRoles[1].shown[0].Amount());
    EXPECT_LT(Life(gManRoles[1]), 3000);
    gManActing = 0;
}

// The one act over a side that never ends gives its slot back at the
// bound (300 frames) with one trace; a role's own slot act too, without a
// trace, in its last slot (8) as in its first.
TEST_F(HitEventsPins, ALoopingSideOrRoleSlotActEndsAtTheBound) {
    ManRole& m = Member(0, 0);
    MonRole& e = Enemy(0, 5000);
    Turn(20);
    m.BeginRoleAction(0);
    size_t traces = Traces();
    int frames = 1;
    while (PlaySideHitAct(&e, &m, kLoopAct, 0, 1) == 0 && frames < 1000) ++frames;
    EXPECT_EQ(frames, kHitActFrameCap + 1);
    EXPECT_EQ(Traces(), traces + 1);
    EXPECT_EQ(gAction.hitFrames[0], 0u);
    EXPECT_EQ(gAction.hitEnded[0], 0u);
    for (int slot : {0, 8}) {
        SCOPED_TRACE(slot);
        traces = Traces();
        frames = 1;
        while (PlayRoleSlotAct(&e, kLoopAct, slot) == 0 && frames < 1000) ++frames;
        EXPECT_EQ(frames, kHitActFrameCap + 1);
        EXPECT_EQ(Traces(), traces);
        EXPECT_TRUE(e.acts[kActMultiFirst + slot].Empty());
    }
    EXPECT_EQ(PlayRoleSlotAct(&e, kLoopAct, -1), 1);
}

// The tint event (0x400) starts the act's tint only with the event bit 8;
// a frame of the hit act on one target puts the field's background back,
// and so does a frame of the act over a side.
TEST_F(HitEventsPins, TheTintNeedsItsEventBitAndTheHitActRestoresTheBackground) {
    struct Case {
        uint16_t ev;
        uint32_t fadeBack;
    };
    for (const Case& c : {Case{0x408, 1}, Case{0x400, 0}, Case{0x8, 0}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.ev);
        ManRole& m = MemberActing(1);
        MonRole& e = gMonRoles[0];
        gTintFadeBack = 0;
        gFrame.skipBackground = 1;
        EXPECT_EQ(PlayTargetHitAct(&e, &m, ActOf(c.ev), 0), 0);
        EXPECT_EQ(uint32_t(gTintFadeBack), c.fadeBack);
        EXPECT_EQ(gFrame.skipBackground, 0u);
    }
    ResetActionState();
    ManRole& m = Member(0, 0);
    MonRole& e = Enemy(0, 5000);
    gFrame.skipBackground = 1;
    EXPECT_EQ(PlaySideHitAct(&e, &m, ActOf(0x8), 0, 1), 0);
    EXPECT_EQ(gFrame.skipBackground, 0u);
}

// The side a member's act over a side reaches is its turn's side: the
// party when the member's command set is on the party, else the enemies,
// whoever is marked as acting.
TEST_F(HitEventsPins, TheSideAMembersSideActReaches) {
    struct Case {
        uint32_t monActing, manActing;
        int commandSet;
        bool party;
    };
    const Case cases[] = {
        {0, 0, 0, false}, {0, 1, 0, false}, {0, 0, 1, true}, {0, 1, 1, true}, {1, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.monActing << c.manActing << c.commandSet);
        ResetBattleServices();
        ResetActionState();
        ManRole& m = Member(0, 0);
        Member(1, 1);
        Enemy(0, 5000);
        Turn(20, c.commandSet);
        gMonActing = c.monActing;
        gManActing = c.manActing;
        EXPECT_EQ(PlaySideHitAct(&gMonRoles[0], &m, ActOf(0x4), 0, 1), 0);
        EXPECT_EQ(gMonRoles[0].IsHurtMarked(), c.party ? 0u : 1u);
        EXPECT_EQ(gManRoles[1].IsHurtMarked(), c.party ? 1u : 0u);
        EXPECT_EQ(m.IsHurtMarked(), c.party ? 1u : 0u);
        gMonActing = gManActing = 0;
    }
}

}  // namespace
