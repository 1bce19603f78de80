/*
 * Checks a fixed-capacity record that holds text in scrambled form next to a key and a length.
 * SetString cuts the text to fit, scrambles it and fills in both fields; GetString restores the
 * text and refuses a record whose parts do not agree. The encode, decode and key functions are
 * also called directly. The record's fields are public to the tests, which damage them between the
 * two calls.
 */
#include "AssertRecorder.h"
#include "Sys_CustomAssert.h"
#include "Sys_TNSecureStrBuff.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

namespace {

using qvk::TNSecureStrBuff;

class SecureStrBuffTest : public ::testing::Test {
 protected:
  void SetUp() override { qvk::NSetAssertOptions(11); }
};

TEST_F(SecureStrBuffTest, TextComesBackAndNeverStaysPlain) {
  TNSecureStrBuff<65> rec;
  const char* password = "hunter2-passw0rd";
  EXPECT_EQ(rec.SetString(password), 16);
  EXPECT_EQ(rec.m_usLength, 16);
  // The view covers the whole array by size, because a zero byte within the scrambled text would
  // end a search on a C string early.
  EXPECT_EQ(std::string_view(rec.m_abyText, sizeof rec.m_abyText).find("hunter"), std::string_view::npos);
  EXPECT_EQ(rec.m_abyText[64], 0);
  char out[65];
  EXPECT_EQ(rec.GetString(out, sizeof out), 16);
  EXPECT_STREQ(out, password);

  // double-byte text and the wide form
  TNSecureStrBuff<65> jp;
  jp.SetString("\x82\xa0\x82\xa2\x82\xa4");
  EXPECT_EQ(jp.GetString(out, sizeof out), 6);
  EXPECT_STREQ(out, "\x82\xa0\x82\xa2\x82\xa4");
  TNSecureStrBuff<32, char16_t> wide;
  EXPECT_EQ(wide.SetString(u"\u30ad\u30e3\u30e9name"), 7);
  char16_t wout[32];
  EXPECT_EQ(wide.GetString(wout, 32), 7);
  EXPECT_EQ(std::u16string(wout), u"\u30ad\u30e3\u30e9name");
}

TEST_F(SecureStrBuffTest, LongTextIsCutToCapacityLessOne) {
  testsupport::ExpectAssert("Sys_TNSecureStrBuff.cpp: nDstBytes >= nSrcBytes", 2);
  const std::string text70(70, 'k');
  TNSecureStrBuff<65> rec;
  // 65 elements hold 64 characters and a terminator; the wide record below holds 31 of its 32 in
  // the same way.
  EXPECT_EQ(rec.SetString(text70.c_str()), 64);
  char out[80];
  EXPECT_EQ(rec.GetString(out, sizeof out), 64);
  EXPECT_EQ(std::string(out), text70.substr(0, 64));

  const std::u16string wide40(40, u'w');
  TNSecureStrBuff<32, char16_t> w;
  EXPECT_EQ(w.SetString(wide40.c_str()), 31);
  char16_t wout[32];
  EXPECT_EQ(w.GetString(wout, 32), 31);
  EXPECT_EQ(std::u16string(wout), wide40.substr(0, 31));
}

TEST_F(SecureStrBuffTest, RefusedReadsGiveMinusOneAndAnEmptyText) {
  TNSecureStrBuff<65> rec;
  rec.SetString("secret");
  char small[64] = "untouched";
  // The destination must hold the full capacity whatever the stored length: 64 is refused although
  // "secret" needs only seven bytes.
  EXPECT_EQ(rec.GetString(small, sizeof small), -1);  // fewer than N characters
  EXPECT_STREQ(small, "");
  EXPECT_EQ(rec.GetString(nullptr, 65), -1);
  char out[65] = "untouched";
  // A size of 0 also gives -1, but leaves no room for the empty text, so out keeps its content.
  EXPECT_EQ(rec.GetString(out, 0), -1);
  EXPECT_STREQ(out, "untouched");
}

TEST_F(SecureStrBuffTest, DamagedRecordReadsAsNothing) {
  char out[65];
  TNSecureStrBuff<65> byte;
  byte.SetString("account");
  // One flipped bit in the stored text is enough for the read to be refused.
  byte.m_abyText[2] ^= 0x01;
  EXPECT_EQ(byte.GetString(out, sizeof out), -1);
  EXPECT_STREQ(out, "");

  TNSecureStrBuff<65> key;
  key.SetString("account");
  key.m_usKey ^= 0x8000;
  EXPECT_EQ(key.GetString(out, sizeof out), -1);

  TNSecureStrBuff<65> length;
  length.SetString("account");
  // 65 is one above the largest length a record of this capacity can have.
  length.m_usLength = 65;
  EXPECT_EQ(length.GetString(out, sizeof out), -1);
  length.m_usLength = 5;  // shorter than the stored text: the key no longer matches
  EXPECT_EQ(length.GetString(out, sizeof out), -1);
}

TEST_F(SecureStrBuffTest, EmptyTextClearsTheRecord) {
  TNSecureStrBuff<65> rec;
  rec.SetString("something");
  EXPECT_EQ(rec.SetString(""), 0);
  EXPECT_EQ(rec.m_usKey, 0);
  EXPECT_EQ(rec.m_usLength, 0);
  // Looks at the whole array, so no rest of "something" may stay behind the new end.
  for (char c : rec.m_abyText) EXPECT_EQ(c, 0);
  EXPECT_EQ(rec.SetString(nullptr), 0);
  // the all-zero record is the empty text
  char out[65] = "x";
  EXPECT_EQ(rec.GetString(out, sizeof out), 0);
  EXPECT_STREQ(out, "");
}

TEST_F(SecureStrBuffTest, EncodeAndDecodeAreInverseForEveryByte) {
  // The extra element takes the terminator. Lengths are passed explicitly, so the zero byte among
  // the 256 values does not end the data.
  unsigned char plain[256], scrambled[257], back[257];
  for (int i = 0; i < 256; ++i) plain[i] = static_cast<unsigned char>(i);
  for (int key : {0, 0x1234, 0xFFFF}) {
    EXPECT_EQ(qvk::NSecureStrEncode(scrambled, 257, plain, 256, key), 256);
    EXPECT_EQ(scrambled[256], 0);
    EXPECT_EQ(qvk::NSecureStrDecode(back, 257, scrambled, 256, key), 256);
    EXPECT_EQ(std::memcmp(back, plain, 256), 0) << key;
  }
}

TEST_F(SecureStrBuffTest, KeyFoldsAtMostCapacityLessOneCharacters) {
  // Capacity 4 folds three characters, "abc" in both texts. Capacity 5 adds the fourth, 'd'
  // against 'x', and the keys differ.
  EXPECT_EQ(qvk::NSecureStrKey("abcdef", 4), qvk::NSecureStrKey("abcxyz", 4));
  EXPECT_NE(qvk::NSecureStrKey("abcdef", 5), qvk::NSecureStrKey("abcxyz", 5));
  EXPECT_EQ(qvk::NSecureStrKey("abc", 1), qvk::NSecureStrKey("", 65));
  // The narrow and wide keys are required to agree in their low 16 bits, hence the masks.
  EXPECT_EQ(qvk::NSecureStrKeyW(u"abc", 65) & 0xFFFF, qvk::NSecureStrKey("abc", 65) & 0xFFFF);
}

}  // namespace
