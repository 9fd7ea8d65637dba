// Each step of a role's life on its own: the constructors over a role left
// as a battle ended (not only over cleared memory), the releases of the
// texts and records a role owns, the stats record each query names, and the
// release of all roles, which gives back music a cut-short defeat lowered.
#include <cstdlib>
#include <cstring>

#include "media/music.h"
#include "tests/battle/role/role_screen_fixture.h"

namespace {

using RoleLifeDirectPins = RoleScreenTest;

char* Text(const char* s) {
    char* t = static_cast<char*>(std::malloc(std::strlen(s) + 1));
    std::strcpy(t, s);
    return t;
}

// Every field the role's constructor sets, over a role that held others.
TEST_F(RoleLifeDirectPins, TheConstructorSetsEachOfItsFieldsOverAUsedRole) {
    MonRole& e = gMonRoles[4];
    for (int32_t& s : e.hitSlots) s = 9;
    e.target = 3;
    e.fadeCounter = 2;
    e.fadeInLevel = 7;
    e.appearCounter = 9;
    e.actNumberSlot = 1;
    e.pulse[0] = 5;
    e.pulse[1] = 6;
    e.pulse[2] = 7;
    e.command = 4;
    e.defeatEffect = 8;
    e.colourPair = 1;
    std::memset(e.actionName, 'x', sizeof e.actionName);
    e.actionObj.w[0] = 44;
    e.monRecord.w[1] = 45;
    e.objRecord = nullptr;
    e.MonRoleCtor();
    for (const int32_t s : e.hitSlots) EXPECT_EQ(s, -1);
    EXPECT_EQ(e.target, -1);
    EXPECT_EQ(e.fadeCounter, 15);
    EXPECT_EQ(e.fadeInLevel, 1);
    EXPECT_EQ(e.appearCounter, 1);
    EXPECT_EQ(e.actNumberSlot, 4);
    EXPECT_EQ(e.pulse[0], 0);
    EXPECT_EQ(e.pulse[1], 2);
    EXPECT_EQ(e.pulse[2], 24);
    EXPECT_EQ(e.command, 0);
    EXPECT_EQ(e.defeatEffect, 0);
    EXPECT_EQ(e.colourPair, 0x062B062Bu);
    EXPECT_EQ(e.effects, nullptr);
    for (const char ch : e.actionName) EXPECT_EQ(ch, 0);
    EXPECT_EQ(e.actionObj.w[0], 0);
    EXPECT_EQ(e.objRecord, &e.monRecord);
    EXPECT_EQ(e.monRecord.w[1], 0);

    ManRole& m = gManRoles[2];
    m.captureCounter = 6;
    m.storedCommand = 7;
    m.statsCopy.stat[3] = 99;
    m.stats = nullptr;
    m.ManRoleCtor();
    EXPECT_EQ(m.captureCounter, 0);
    EXPECT_EQ(m.storedCommand, 0);
    EXPECT_EQ(m.statsCopy.stat[3], 0);
    EXPECT_EQ(m.stats, &m.statsCopy);
    EXPECT_EQ(m.target, -1);
}

// The releases free the texts a role owns and leave its records empty.
TEST_F(RoleLifeDirectPins, TheReleasesFreeTheRolesTextsAndEmptyItsRecords) {
    MonRole& e = gMonRoles[3];
    e.actionObj.description = Text("action");
    e.weapon.description = Text("weapon");
    e.treasure[0].description = Text("t0");
    e.treasure[1].description = Text("t1");
    e.monRecord.description = Text("mon");
    e.monRecord.w[2] = 12;
    e.objRecord = nullptr;
    e.MonRoleDtor();
    EXPECT_EQ(e.actionObj.description, nullptr);
    EXPECT_EQ(e.weapon.description, nullptr);
    EXPECT_EQ(e.treasure[0].description, nullptr);
    EXPECT_EQ(e.treasure[1].description, nullptr);
    EXPECT_EQ(e.monRecord.description, nullptr);
    EXPECT_EQ(e.monRecord.w[2], 0);
    EXPECT_EQ(e.objRecord, &e.monRecord);

    e.monRecord.description = Text("again");
    e.monRecord.w[2] = 13;
    e.objRecord = nullptr;
    e.FreeMonRecord();
    EXPECT_EQ(e.monRecord.description, nullptr);
    EXPECT_EQ(e.monRecord.w[2], 0);
    EXPECT_EQ(e.objRecord, &e.monRecord);

    for (const bool guardRecord : {true, false}) {
        SCOPED_TRACE(guardRecord);
        ManRole& m = gManRoles[1];
        m.scratchObj.description = Text("scratch");
        m.guardRecord.description = Text("guard");
        m.actionObj.description = Text("action");
        m.weapon.description = Text("weapon");
        m.statsCopy.stat[2] = 70;
        m.stats = nullptr;
        ObjRecord other{};
        m.objRecord = guardRecord ? &m.guardRecord : &other;
        m.ManRoleDtor();
        EXPECT_EQ(m.scratchObj.description, nullptr);
        EXPECT_EQ(m.guardRecord.description, nullptr);
        EXPECT_EQ(m.actionObj.description, nullptr);
        EXPECT_EQ(m.weapon.description, nullptr);
        EXPECT_EQ(m.statsCopy.stat[2], 0);
        EXPECT_EQ(m.stats, &m.statsCopy);
        EXPECT_EQ(m.objRecord, guardRecord ? nullptr : &other);
        m.objRecord = nullptr;
    }
}

// Stats record 1 is the battle's copy; any other names the member's own.
TEST_F(RoleLifeDirectPins, EachStatsQueryNamesItsRecord) {
    ManRole& m = Member(0, 0);
    ASSERT_NE(m.stats, m.baseStats);
    EXPECT_EQ(m.GetStatsRecord(1), m.stats);
    EXPECT_EQ(m.GetStatsRecord(0), m.baseStats);
    EXPECT_EQ(m.GetStatsRecord(2), m.baseStats);
}

// The ids of the two arrays, at each end.
TEST_F(RoleLifeDirectPins, EveryRoleKnowsItsId) {
    for (int i = 0; i < kMaxMonRoles; ++i) EXPECT_EQ(gMonRoles[i].Id(), i);
    for (int i = 0; i < kMaxManRoles; ++i) EXPECT_EQ(gManRoles[i].Id(), kFirstManId + i);
    MonRole loose{};
    EXPECT_EQ(loose.Id(), -1);
}

// Releasing every role gives back the music a defeat cut short had
// lowered, for an enemy and for a party role, and leaves every role as
// built.
TEST_F(RoleLifeDirectPins, ReleasingAllRolesGivesTheMusicBack) {
    gMusicVolume = 11;
    for (const bool party : {false, true}) {
        SCOPED_TRACE(party);
        Role& r = party ? static_cast<Role&>(gManRoles[kMaxManRoles - 1]) : gMonRoles[kMaxMonRoles - 1];
        r.defeatStarted |= 0x2;
        gMusic.SetMusicVolume(30);
        ASSERT_EQ(gMusic.masterVolume, 30);
        gBattleMonCount = 3;
        gBattleManCount = 2;
        FreeBattleRoles();
        EXPECT_EQ(gMusic.masterVolume, 127);
        EXPECT_EQ(r.defeatStarted, 0u);
        EXPECT_EQ(r.fadeCounter, 15);
        EXPECT_EQ(gBattleMonCount, 0u);
        EXPECT_EQ(gBattleManCount, 0u);
    }
}

}  // namespace
