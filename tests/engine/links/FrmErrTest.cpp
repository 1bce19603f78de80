/*
 * Checks the lookup that turns a frame error code into text, in its UTF-16 form and its code page
 * 932 form. Expected texts are written out for chosen codes, and loops cover ranges and codes
 * outside the table. Looking up an unknown code raises an assert and still returns a text, so
 * those tests announce the asserts before the first lookup.
 */
#include <gtest/gtest.h>
#include "AssertRecorder.h"

#include <string>

#include "Bas_GNStr.h"
#include "NF1_CFrmErr.h"
#include "Sys_CustomAssert.h"

using namespace qvk;

namespace {

class FrmErr : public ::testing::Test {
 protected:
  void SetUp() override { NSetAssertOptions(11); }
};

TEST_F(FrmErr, TextsOfTheTable) {
  struct Case {
    int code;
    const char16_t* text;
  } cases[] = {
      {0, u"NON"},
      {1, u"ルームのメンバーが定員オーバーである"},
      {5, u"StartGsCL出来なかった1"},
      {12, u"StartGsCL出来なかった。アライブの初期化に失敗した。"},
      {17, u"ルームに入ろうとして、サーバーから応答が帰って来なかった"},
      {24, u"サーバーと同期がとれない"},
      {28, u"ゲームサーバーダウン又はゲームサーバーから強制切断された"},
      {29, u"StartMsCL出来なかった0"},
      {34, u"StartMsCL出来なかった5"},
      {39, u"ＭＳへのSendMessgeが失敗した"},
      {40, u"メインサーバーダウン又はメインサーバーから強制切断された"},
  };
  // Wrapped in a string so that the characters are compared and not the addresses.
  for (const Case& c : cases) EXPECT_EQ(std::u16string(NGetFrmErrTextW(c.code)), c.text) << c.code;
}

TEST_F(FrmErr, FakeLinkCodesShareTheirTexts) {
  for (int code = 41; code <= 46; ++code)
    EXPECT_EQ(std::u16string(NGetFrmErrTextW(code)), u"FakeConnectionMsCL出来なかった") << code;
  for (int code = 47; code <= 50; ++code)
    EXPECT_EQ(std::u16string(NGetFrmErrTextW(code)), u"FakeShoutdownMsCL出来なかった") << code;
}

TEST_F(FrmErr, CodesOutsideTheTableAreUnknown) {
  // One assert for each of the five codes in the first loop; the codes looked up in the second
  // loop must add none.
  testsupport::ExpectAssert("NF1_CFrmErr.cpp: !\"未対応\"", 5);
  for (int code : {51, 52, 1000, -1, -51})
    EXPECT_EQ(std::u16string(NGetFrmErrTextW(code)), u"未対応のコード") << code;
  for (int code = 0; code < NETFRMCL1_ERR_END; ++code)
    EXPECT_NE(std::u16string(NGetFrmErrTextW(code)), u"未対応のコード") << code;
}

TEST_F(FrmErr, EightBitTextsAreTheCodePageFormAndStable) {
  testsupport::ExpectAssert("NF1_CFrmErr.cpp: !\"未対応\"", 3);
  for (int code = -1; code <= NETFRMCL1_ERR_END; ++code) {
    const char* text = NGetFrmErrText(code);
    EXPECT_EQ(NToWString(text), NGetFrmErrTextW(code)) << code;
    // Comparing two char pointers compares addresses, so a newly allocated copy per call would
    // fail.
    EXPECT_EQ(NGetFrmErrText(code), text) << "the same constant on every call";
  }
  // Code page 932, not UTF-8: "未" is 96 A2.
  EXPECT_EQ(std::string(NGetFrmErrText(-1)).substr(0, 2), "\x96\xa2");
}

}  // namespace
