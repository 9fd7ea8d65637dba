// The result pages' tests on a clean battle: the bag emptied around each
// test, the records the pages read (a technique and its follow-up, a
// treasure that grows into another), slot 0 as the hero, and the booking.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "battle/results/battle_results.h"
#include "battle/turn/turn_state.h"
#include "tests/battle/role/enemy_fixture.h"
#include "tools/obj_db_writer.h"
#include "world/party/item_list.h"

class ResultsFixture : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        FreeItemLists();
    }
    void TearDown() override {
        FreeItemLists();
        EnemyTest::TearDown();
    }

    // A technique (kind 20): its follow-up (w16) and the points that
    // follow-up needs (w15).
    static std::vector<uint8_t> Technique(const std::string& name, uint16_t followUp, uint16_t points) {
        ObjFixedFields technique;
        technique.kind = 20;
        return ObjectRecordBytes(name, 0, {{16, followUp}, {15, points}}, technique);
    }
    // A treasure growing to 10 points; word 150 names the treasure it turns into.
    static std::vector<uint8_t> Treasure(const std::string& name, uint16_t successor) {
        TagStream s;
        s.Tag(1000).Text(name);
        s.Word(ObjWordTag(16), 10);
        s.Tag(24).U16(0).U16(successor);
        return s.End();
    }

    // Slot 0 as member 0 at level `level` with `experience`.
    ManRole& Hero(int level = 1, uint32_t experience = 0) {
        ManRole& r = Member(0, 0);
        r.name = "Hero";
        r.baseStats->level = uint8_t(level);
        r.baseStats->experience = experience;
        return r;
    }
    // The rewards booked: the result pages' first frame.
    static void Book() {
        fMenu = 100;
        BattleResults();
    }
};
