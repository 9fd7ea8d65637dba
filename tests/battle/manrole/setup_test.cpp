// Set-up of members and guards, guard fusion, equipment and its specials,
// the per-turn recovery and the weapon skill that becomes the command.
#include <cstring>
#include <string>

#include "battle/manrole/man_texts.h"
#include "tests/battle/manrole/man_fixture.h"

namespace {

// The guard record's id: the tests put it in the object table, give it to a slot as the sprite set
// for SetupGuardRole, and pass it to AddRecordStats for the fusion.
constexpr uint16_t kGuardId = 40;

// A monster-like record (a guard): the fixed block of tag 1 over 84..162.
std::vector<uint8_t> GuardBytes(uint16_t attack, uint16_t defence, uint16_t agility, uint16_t wisdom, uint16_t level,
                                uint32_t life, uint8_t block, const int8_t (&elements)[5], uint16_t attackAction) {
    // The 79 bytes cover record offsets 84 to 162, so offset `at` lands at index at - 84: the
    // block byte at 146 goes to index 62, and the five element bytes at 156..160 go to indices
    // 72..76.
    std::vector<uint8_t> b(79, 0);
    // Writes a word low byte first, so a level of 300 (0x12C) is stored as 0x2C and then 0x01.
    auto put16 = [&](size_t at, uint16_t v) {
        b[at - 84] = uint8_t(v);
        b[at - 83] = uint8_t(v >> 8);
    };
    put16(88, level);
    put16(90, attack);
    put16(92, defence);
    put16(94, agility);
    put16(96, wisdom);
    put16(98, attackAction);
    // The 32-bit life is split over two words with the low one at 104, so 70000 (0x11170) stores
    // 0x1170 here and 0x0001 at 106.
    put16(104, uint16_t(life));
    put16(106, uint16_t(life >> 16));
    b[146 - 84] = block;
    // Each signed element is stored as its raw byte, so -5 goes in as 0xFB and the guard test
    // reads it back as -5.
    for (int e = 0; e < 5; ++e) b[156 - 84 + size_t(e)] = uint8_t(elements[e]);
    TagStream s;
    // SetupGuardRole copies the name "Guard" under tag 1000 into the role's name; the fixed block
    // comes last, under tag 1.
    s.Tag(1000).Text("Guard").Tag(25).U16(0).U32(0x800).Tag(1).Raw(b);
    return s.End();
}

// Every slot gets the home position 500, 300; only the sprite set and the side vary between tests.
BattleSlot Slot(uint16_t spriteSet, uint32_t side = 1) {
    BattleSlot s{};
    s.spriteSet = spriteSet;
    s.side = side;
    s.homeX = 500;
    s.homeY = 300;
    return s;
}

class SetupTest : public ManRoleTest {
protected:
    // A case afresh: the fame lists cleared and member 0 on command
    // `skill` with no second command, wearing treasure 70 of that skill's
    // kind (growing up to 100).
    ManRole& SkillBearer(uint16_t skill) {
        // Clearing the fame lists first makes the growth check on treasure 70 start from 0, so any
        // value found after StartWeaponSkill was added by that one call.
        FreeFameLists();
        ManRole& r = Party(0, 0);
        r.command = skill;
        r.subCommand = 0;
        r.treasureId[0] = 70;
        // The treasure's alt word holds the skill kind, and the skill finds its treasure by this
        // kind; the value test shows that a second treasure of another kind is not read.
        r.treasure[0].w[kObjAltWord] = skill;
        r.treasure[0].w[kObjGrowthMax] = 100;
        return r;
    }
};

TEST_F(SetupTest, AMemberEntersWithItsGaugesCutTo9999InItsOwnRecord) {
    MemberStats& m = gMemberStats[1];
    // Life is over 9999 in both words, while the second gauge is at 9999 with only its maximum
    // over; the third, at 300, shows that values within bounds pass unchanged.
    m.gauge[0] = m.gaugeMax[0] = 12000;
    m.gauge[1] = 9999;
    m.gaugeMax[1] = 15000;
    m.gauge[2] = m.gaugeMax[2] = 300;
    m.stat[0] = 45;  // strength
    m.stat[1] = 30;  // endurance
    m.stat[7] = 300; // a block chance past the byte
    m.bonus[0] = 999;
    ManRole& r = gManRoles[0];
    const BattleSlot s = Slot(2);
    // baseStats stays on the member's record while stats points at the role's own copy, so set-up
    // bonuses land in the copy while the gauge cuts land in the member's record.
    r.SetupManRole(&m, &gMemberBattle[1], &s);
    EXPECT_EQ(m.gauge[0], 9999);
    EXPECT_EQ(m.gaugeMax[0], 9999);
    EXPECT_EQ(m.gaugeMax[1], 9999);
    EXPECT_EQ(m.gauge[2], 300);
    EXPECT_EQ(r.baseStats, &m);
    EXPECT_EQ(r.stats, &r.statsCopy);
    EXPECT_EQ(r.stats->bonus[0], 45);  // attack is the strength, never the stored word
    EXPECT_EQ(r.stats->bonus[1], 30);
    // 300 does not fit the byte, so it is held at 255 rather than wrapping to 44.
    EXPECT_EQ(r.blockChance, 255);
    EXPECT_EQ(r.member, 1u);
    EXPECT_EQ(r.out, 0u);
    // A valid sprite set (2) raises no message box.
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(SetupTest, TheDownMarkOrNoLifePutsTheMemberOut) {
    const struct {
        int16_t life;
        uint16_t status;
        uint32_t out;
    } cases[] = {{100, 0, 0}, {0, 0, 1}, {100, kStatusDown, 1}, {-5, 0, 1}};
    for (const auto& c : cases) {
        MemberStats& m = gMemberStats[0];
        m.gauge[0] = c.life;
        m.gaugeMax[0] = 100;
        m.status = c.status;
        const BattleSlot s = Slot(1);
        gManRoles[0].SetupManRole(&m, &gMemberBattle[0], &s);
        EXPECT_EQ(gManRoles[0].out, c.out) << c.life << " " << c.status;
    }
}

TEST_F(SetupTest, ASpriteSetOf0IsReportedOnce) {
    const BattleSlot s = Slot(0);
    gManRoles[0].SetupManRole(&gMemberStats[0], &gMemberBattle[0], &s);
    // ASSERT rather than EXPECT, so the box at index 0 below is read only when one exists.
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_NE(HeadlessMessageBoxes()[0].text.find(kMemberNoSpriteText), std::string::npos);
}

TEST_F(SetupTest, AGuardTakesItsRecordAndNothingOfTheSlotsLastUser) {
    // The guard has attack 80, defence 40, agility 30, wisdom 20, level 300, life 70000, block 4,
    // elements 10, 0, -5, 0, 20 and plain attack 12; its level and life are past their bounds.
    Table({{kGuardId, GuardBytes(80, 40, 30, 20, 300, 70000, 4, {10, 0, -5, 0, 20}, 12)}});
    ManRole& r = gManRoles[2];
    // The slot's previous user leaves a copy, regeneration, treasures and a choice.
    r.statsCopy.stat[0] = 999;
    r.statsCopy.gauge[1] = 500;
    r.regenPercent3[0] = 10;
    r.treasureId[0] = 77;
    r.treasureId[1] = 78;
    r.statusDword = 0x41;
    r.selectedItemId = 5;
    r.guard = 1;
    r.SetRoleName("last user");
    const BattleSlot s = Slot(kGuardId);
    // SetupGuardRole returns 0 once it has found the record for the slot's sprite set.
    EXPECT_EQ(r.SetupGuardRole(&s), 0);
    EXPECT_STREQ(r.name, "Guard");  // its messages name it by its record
    EXPECT_EQ(r.stats, &r.statsCopy);
    EXPECT_EQ(r.baseStats, &r.statsCopy);
    EXPECT_EQ(r.stats->bonus[0], 80);
    EXPECT_EQ(r.stats->bonus[1], 40);
    EXPECT_EQ(r.stats->stat[3], 30);
    EXPECT_EQ(r.stats->stat[2], 20);
    EXPECT_EQ(r.stats->level, 255);           // a level past the byte stops at 255
    EXPECT_EQ(r.stats->gauge[0], 9999);       // 70000 life would wrap a 16-bit gauge
    EXPECT_EQ(r.stats->gaugeMax[0], 9999);
    EXPECT_EQ(r.blockChance, 4);
    EXPECT_EQ(r.stats->element[0], 10);
    EXPECT_EQ(r.stats->element[2], -5);
    EXPECT_EQ(r.weapon.w[kObjActionId], 12);  // its plain attack
    // Each leftover from the previous user reads 0 after set-up, so the guard's copy is built from
    // its record alone.
    EXPECT_EQ(r.stats->stat[0], 0);
    EXPECT_EQ(r.stats->gauge[1], 0);
    EXPECT_EQ(r.regenPercent3[0], 0);
    EXPECT_EQ(r.treasureId[0], 0);
    EXPECT_EQ(r.treasureId[1], 0);
    EXPECT_EQ(r.statusDword, 0u);
    EXPECT_EQ(r.selectedItemId, 0);
    EXPECT_EQ(r.noAct38, 1u);  // no animation pack: no act 38
    EXPECT_EQ(r.guard, 1u);
    // A guard is not a member, so the member index reads 0.
    EXPECT_EQ(r.member, 0u);
}

TEST_F(SetupTest, FusionAddsTheGuardToTheCopyAndKeepsLifeInTheMembersRecord) {
    // This record adds attack 80, defence 40, level 250, block 200 and 50 in the second element;
    // its life of 900 plays no part in the fusion.
    Table({{kGuardId, GuardBytes(80, 40, 30, 20, 250, 900, 200, {0, 50, 0, 0, 0}, 12)}});
    ManRole& r = Party(0, 0, 500);
    r.stats->bonus[0] = 100;
    r.stats->level = 10;
    r.blockChance = 100;
    gMemberStats[0].gauge[0] = 300;  // hurt before the fusion
    r.AddRecordStats(kGuardId);
    // The fusion adds rather than replaces: attack 100 + 80 = 180, level 10 + 250 = 260 held at
    // 255, and block chance 100 + 200 = 300 held at 255.
    EXPECT_EQ(r.stats->bonus[0], 180);
    EXPECT_EQ(r.stats->bonus[1], 40);
    EXPECT_EQ(r.stats->level, 255);
    EXPECT_EQ(r.blockChance, 255);
    EXPECT_EQ(r.stats->element[1], 50);
    // baseStats still points at the member's record, so the current life of 300 stays there and
    // later damage is taken from it.
    EXPECT_EQ(r.baseStats, &gMemberStats[0]);
    EXPECT_EQ(gMemberStats[0].gauge[0], 300);  // nothing restored
    r.DamageRole(50, 0, 0);
    EXPECT_EQ(gMemberStats[0].gauge[0], 250);  // and nothing lost after it
    gMemberStats[0].gauge[0] = 250;
    // An id absent from the table leaves every stat as it stood.
    r.AddRecordStats(999);  // no such record: nothing changes
    EXPECT_EQ(r.stats->bonus[0], 180);
}

TEST_F(SetupTest, EquipmentAddsItsBonusesAndHoldsTheOwnElementTo0To100) {
    // The blade's field 17 (6001) becomes the weapon's alt word; the band's field 12, set to 256,
    // keeps its recovery out.
    Table({{10, ObjectRecordBytes("Blade", 0x100, {{0, 10}, {2, 3}, {7, 250}, {8, 2}, {17, 6001}})},
           {11, ObjectRecordBytes("Mail", 0x40000200, {{1, 5}, {3, 2}, {4, 7}, {5, 9}, {6, 4}, {8, 3}, {9, 1}},
                                  ObjFixedFields{{0, 0, 0, 30, 0}})},
           {12, ObjectRecordBytes("Band", 0x400, {{8, 50}, {12, 256}}, ObjFixedFields{{0, 0, 0, 25, 0}})},
           {13, ObjectRecordBytes("Cold Ring", 0x400, {}, ObjFixedFields{{0, 0, 0, -120, 0}})},
           {14, ObjectRecordBytes("Charm", 0x40, {{8, 40}}, ObjFixedFields{{0, 0, 0, 50, 0}})}});
    ManRole& r = Party(0, 0);
    r.stats->bonus[0] = 20;
    r.stats->bonus[1] = 10;
    r.stats->elementIndex = 3;  // fire
    r.stats->element[3] = 60;
    r.blockChance = 10;
    // Blade in slot 0, mail in 2, charm in 7 and the band in both 3 and 11; the band is worn twice
    // to show that one record counts once for each slot it fills.
    std::vector<ItemRecord*> slots = Slots({{0, 10}, {2, 11}, {3, 12}, {7, 14}, {11, 12}});
    r.ApplyEquipment(slots.data());
    EXPECT_EQ(r.weaponId, 10);
    // Because the blade carries this strong attack word, no report is raised, as the box count
    // below shows.
    EXPECT_EQ(r.weapon.w[kObjAltWord], 6001);
    EXPECT_EQ(r.stats->bonus[0], 20 + 10 + 3);  // attack bonus and strength
    EXPECT_EQ(r.stats->stat[0], 3);
    EXPECT_EQ(r.stats->bonus[1], 10 + 5 + 2);   // defence bonus and endurance
    EXPECT_EQ(r.stats->stat[1], 2);
    // The mail's field 4 adds 7 to the agility.
    EXPECT_EQ(r.stats->stat[3], 40 + 7);        // agility
    EXPECT_EQ(r.stats->stat[2], 9);             // wisdom
    EXPECT_EQ(r.stats->stat[4], 4);
    EXPECT_EQ(r.blockChance, 255);              // 10 + 250 stops at the byte
    // Fire: 60 + 30 (mail) + 25 (band, slot 3) + 25 (band, slot 11) = 140 -> 100;
    // the talisman in slot 7 adds nothing here.
    EXPECT_EQ(r.stats->element[3], 100);
    // ownElement follows the element at elementIndex, which here is the fire total of 100.
    EXPECT_EQ(r.stats->ownElement, 100);
    // Recovery from slots 0..6 whose switch is 0: blade 2 and mail 3/1; the
    // band's switch is 256 and the talisman is not in 0..6.
    EXPECT_EQ(r.regenPercent3[0], 5);
    EXPECT_EQ(r.regenPercent3[1], 1);
    EXPECT_EQ(Boxes(), 0u);

    ManRole& cold = Party(1, 1);
    cold.stats->elementIndex = 3;
    cold.stats->element[3] = 10;
    std::vector<ItemRecord*> ring = Slots({{4, 13}});
    cold.ApplyEquipment(ring.data());
    // 10 - 120 = -110 is held at 0, the low end of the range.
    EXPECT_EQ(cold.stats->element[3], 0);

    ManRole& odd = Party(2, 2);
    odd.stats->elementIndex = 9;  // no such element: nothing is written past the five
    std::vector<ItemRecord*> mail = Slots({{2, 11}});
    odd.ApplyEquipment(mail.data());
    for (int e = 0; e < 5; ++e) EXPECT_EQ(odd.stats->element[e], 0) << e;
}

TEST_F(SetupTest, AWeaponWithoutAStrongAttackActIsReportedButTheEmptyHandIsNot) {
    // The stick has an attack bonus but no field 17, so it has no strong attack act.
    Table({{10, ObjectRecordBytes("Stick", 0x100, {{0, 2}})}});
    ManRole& r = Party(0, 0);
    std::vector<ItemRecord*> bare = Slots({});
    r.ApplyEquipment(bare.data());
    EXPECT_EQ(Boxes(), 0u);
    // With nothing in slot 0 the weapon is kPlaceholderItem, and no report is raised.
    EXPECT_EQ(r.weaponId, kPlaceholderItem);
    std::vector<ItemRecord*> stick = Slots({{0, 10}});
    r.ApplyEquipment(stick.data());
    ASSERT_EQ(Boxes(), 1u);
    char text[64];
    // The report names the weapon's id, 10, through the format.
    std::snprintf(text, sizeof text, kWeaponNoStrongActText, 10);
    EXPECT_NE(HeadlessMessageBoxes()[0].text.find(text), std::string::npos);
}

TEST_F(SetupTest, TreasureSpecials50To59) {
    const struct {
        uint16_t kind;
        uint32_t status;
        uint32_t shield;
        uint16_t attack;
        int8_t water;
    } cases[] = {
        {50, 0x1, 0, 100, 20},  {51, 0, 0, 100, 60}, {52, 0, 0, 135, 20}, {53, 0x4, 0, 100, 20},
        {54, 0x8, 0, 100, 20},  {55, 0x10, 0, 100, 20}, {56, 0x20, 0, 100, 20}, {57, 0x40, 0, 100, 20},
        {58, 0x80, 0, 100, 20}, {59, 0, 1, 100, 20},  {60, 0, 0, 100, 20}, {49, 0, 0, 100, 20},
    };
    // The fame lists and object files are closed in each case, so the table and the relic's growth
    // entry are built afresh.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        FreeFameLists();
        CloseObjFiles();
        // Field 17 holds the special kind under test; kinds 49 and 60 lie just outside 50..59 and
        // change nothing.
        Table({{20, ObjectRecordBytes("Relic", 0x40, {{16, 100}, {17, c.kind}}, ObjFixedFields{{0, 0, 3, 0, 0}})}});
        SetCountPercent(&gFameList3, 20, 100, 50);  // 50 per cent grown
        ManRole& r = Party(0, 0);
        r.statusDword = 0;
        r.silverShield = 0;
        r.stats->bonus[0] = 100;
        r.stats->element[2] = 20;
        std::vector<ItemRecord*> slots = Slots({{7, 20}});
        r.ApplyEquipment(slots.data());
        // Kinds 50 and 53..58 each set one status bit, 0x1 and 0x4 to 0x80; instead, 51 changes
        // the water element, 52 the attack and 59 the silver shield.
        EXPECT_EQ(r.statusDword, c.status);
        EXPECT_EQ(r.silverShield, c.shield);
        EXPECT_EQ(r.stats->bonus[0], c.attack);  // 52: + 10 % + (50 / 2) %
        EXPECT_EQ(r.stats->element[2], c.water); // 51: + 80 % of 50 on its first element
        // Whatever the kind, even outside 50..59, the relic takes the first treasure place by its
        // id.
        EXPECT_EQ(r.treasureId[0], 20);
        EXPECT_EQ(r.treasure[0].w[kObjIdWord], 20);
    }
}

TEST_F(SetupTest, RecoveryHealsAtLeastOneAndShowsItsNumbersInTurn) {
    ManRole& r = Party(0, 0, 50, 200, 1000);
    gMemberStats[0].gauge[0] = 40;
    gMemberStats[0].gauge[1] = 100;
    gMemberStats[0].gauge[2] = 900;
    r.regenPercent3[0] = 1;   // 1 % of 50 is 0.5: heals 1
    r.regenPercent3[1] = 10;  // 20
    r.regenPercent3[2] = 5;   // 50
    r.ApplyEquipRegen();
    EXPECT_EQ(gMemberStats[0].gauge[0], 41);
    EXPECT_EQ(gMemberStats[0].gauge[1], 120);  // healed, not drained
    EXPECT_EQ(gMemberStats[0].gauge[2], 950);
    ASSERT_EQ(r.shownCursor, 3);
    // Each shown number uses the sprite 9085 plus its gauge, and each waits 6 more than the one
    // before it.
    const uint16_t sprites[3] = {9085, 9086, 9087};
    const uint16_t delays[3] = {0, 6, 12};
    const int32_t values[3] = {1, 20, 50};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.shown[i].sprite, sprites[i]) << i;
        EXPECT_EQ(r.shown[i].delay, delays[i]) << i;
        EXPECT_EQ(r.shown[i].Amount(), values[i]) << i;
    }
    // By the time ApplyEquipRegen returns, every regenAmount reads 0.
    for (int16_t a : r.regenAmount) EXPECT_EQ(a, 0);

    // Only the numbers shown count for the delays; the maxima hold.
    ManRole& s = Party(1, 1, 100, 100, 100);
    s.regenPercent3[1] = 50;
    s.regenPercent3[2] = 50;
    s.ApplyEquipRegen();
    // The second gauge is full at 100 and stays there, yet its number is still shown; with no life
    // recovery, the two shown numbers take delays 0 and 6, not 6 and 12.
    EXPECT_EQ(gMemberStats[1].gauge[1], 100);
    EXPECT_EQ(s.shown[0].delay, 0);
    EXPECT_EQ(s.shown[1].delay, 6);
    EXPECT_EQ(s.shownCursor, 2);

    // A member who is down recovers nothing.
    ManRole& d = Party(2, 2, 100);
    gMemberStats[2].gauge[0] = 10;
    gMemberStats[2].status = kStatusDown;
    d.regenPercent3[0] = 50;
    d.ApplyEquipRegen();
    EXPECT_EQ(gMemberStats[2].gauge[0], 10);
    // The down mark stops the recovery before anything is queued for showing.
    EXPECT_EQ(d.shownCursor, 0);
}

TEST_F(SetupTest, AWeaponSkillBecomesItsCommand) {
    // Skills 22, 25 and 31 move to the second command with action flag 0x4 and command 0, 21
    // becomes command 1, and the rest keep their own number; 20, 37, 38 and 42 add no growth.
    const struct {
        uint16_t skill;
        uint16_t command, sub;
        uint8_t flags;
        uint32_t bits;
        bool grows;
    } cases[] = {
        {21, 1, 0, 0, 0x1, true},   {22, 0, 22, 0x4, 0x2, true}, {23, 23, 0, 0, 0x4, true},
        {25, 0, 25, 0x4, 0x10, true}, {26, 26, 0, 0, 0x20, true}, {29, 29, 0, 0, 0x100, true},
        {30, 30, 0, 0, 0x200, true}, {31, 0, 31, 0x4, 0, true},  {33, 33, 0, 0, 0, true},
        {37, 37, 0, 0, 0, false},   {38, 38, 0, 0, 0, false},    {41, 41, 0, 0, 0, true},
        {20, 20, 0, 0, 0, false},   {42, 42, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skill);
        ManRole& r = SkillBearer(c.skill);
        r.actionFlags = 0;
        r.skillBits = 0;
        r.pendingCost[1] = 0;
        // The cost word holds the 0x4000 bit plus 12 in the low bits, and only 12 reaches
        // pendingCost[1].
        r.treasure[0].w[kObjCostWord] = 0x4000 | 12;
        r.StartWeaponSkill(c.skill);
        EXPECT_EQ(r.command, c.command);
        EXPECT_EQ(r.subCommand, c.sub);
        EXPECT_EQ(r.actionFlags, c.flags);
        EXPECT_EQ(r.skillBits, c.bits);
        EXPECT_EQ(r.pendingCost[1], 12);  // the skill's stamina cost
        // A skill that grows adds 5 to its treasure's fame entry; SkillBearer cleared the lists,
        // so the value read is that one gain.
        EXPECT_EQ(GetListValue(&gFameList3, 70), c.grows ? 5 : 0);
    }
}

TEST_F(SetupTest, SkillsThatHealScaleWithTheirGauges) {
    ManRole& r = Party(0, 0, 1000, 300, 0);
    r.treasureId[0] = 70;
    r.treasure[0].w[kObjAltWord] = 36;
    r.treasure[0].w[kObjGrowthMax] = 100;
    r.StartWeaponSkill(36);
    EXPECT_EQ(r.regenAmount[2], 0);  // no stamina now: nothing gained

    SetCountPercent(&gFameList3, 70, 100, 80);
    r.treasure[0].w[kObjAltWord] = 34;
    r.StartWeaponSkill(34);
    // h = 80 / 2 = 40, value 40 - 8 = 32: 32 % of 1000 + 100.
    EXPECT_EQ(r.skillValue, 32);
    EXPECT_EQ(r.regenAmount[0], 420);

    r.statusDword = 0;
    r.treasure[0].w[kObjAltWord] = 40;
    // The first use of 40 sets the charge bit 0x100.
    r.StartWeaponSkill(40);
    EXPECT_EQ(r.statusDword & 0x100, 0x100u);  // charged
    r.command = 40;
    // Used again while the command is already 40 and charged, it spends the charge, keeps the
    // command and sets skill bit 0x400.
    r.StartWeaponSkill(40);
    EXPECT_EQ(r.statusDword & 0x100, 0u);
    EXPECT_EQ(r.command, 40);
    EXPECT_EQ(r.skillBits & 0x400, 0x400u);

    r.stackCount = 0;
    // Skill 39 adds one to stackCount, here from 0 to 1.
    r.StartWeaponSkill(39);
    EXPECT_EQ(r.stackCount, 1);
    r.StartWeaponSkill(21);
    // Skill 21 also sets extraStrike.
    EXPECT_EQ(r.extraStrike, 1);
}

// The weapon skills that look their value up (21, 24, 27, 28, 31 to 36, 40
// uncharged) take the growth of the treasure of their kind (here 40 %);
// the others leave the value as it was (7).
TEST_F(SetupTest, TheSkillsThatSelectTheirValue) {
    struct Case {
        uint16_t skill;
        uint16_t value;
    };
    // Skill 35 does not keep the growth itself as its value: at 40 % it gives 8.
    const Case cases[] = {{21, 40}, {22, 7}, {23, 7}, {24, 40}, {25, 7}, {26, 7}, {27, 40}, {28, 40},
                          {29, 7},  {30, 7}, {31, 40}, {32, 40}, {33, 40}, {35, 8}, {37, 7}, {39, 7},
                          {40, 40}, {41, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        ManRole& r = SkillBearer(c.skill);
        r.statusDword = 0;
        r.skillValue = 7;
        SetCountPercent(&gFameList3, 70, 100, 40);
        // A treasure of another kind in the second place is never looked up.
        r.treasureId[1] = 71;
        // The second treasure's kind is one below the skill's and its growth is 90 %, so a value
        // of 90 would mean it had been read.
        r.treasure[1].w[kObjAltWord] = uint16_t(c.skill - 1);
        r.treasure[1].w[kObjGrowthMax] = 100;
        SetCountPercent(&gFameList3, 71, 100, 90);
        r.StartWeaponSkill(c.skill);
        EXPECT_EQ(r.skillValue, c.value);
    }
}

}  // namespace
