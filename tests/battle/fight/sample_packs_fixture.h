// Set-up shared by the tests of what a fight draws with the sample's system
// pictures and acts: both written to the install folder and opened as the
// packs, closed again after the test.
#pragma once

#include "draw/act_pack.h"
#include "draw/tsw_pack.h"
#include "tests/battle/script/script_op_fixture.h"
#include "tools/act_writer.h"
#include "tools/sample_art.h"
#include "tools/tsw_writer.h"

namespace script_ops {

class SamplePacksTest : public ScriptPinTest {
protected:
    void SetUp() override {
        ScriptPinTest::SetUp();
        ResetTswPacks();
        ResetActPacks();
        ASSERT_TRUE(WriteBytesToFile((install_.Path() + "all_sys.tsw").c_str(), BuildTswPack(SystemPictures())));
        ASSERT_TRUE(WriteBytesToFile((install_.Path() + "all_sys.act").c_str(), BuildActPack(SystemActs())));
        ASSERT_NE(MakePackPath(install_.Path().c_str()), nullptr);
        OpenTswPacks();
    }
    void TearDown() override {
        ResetTswPacks();
        ResetActPacks();
        ScriptPinTest::TearDown();
    }
};

}  // namespace script_ops
