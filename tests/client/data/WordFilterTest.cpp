#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CWordFilter.h"
#include "LogCapture.h"
#include "NgWordListWriter.h"
#include "ScratchFolder.h"
#include "Sys_CNBlowFish.h"
#include "Sys_NSha1.h"

namespace {

using zorvtest::BuildNgWordList;
using zorvtest::BuildNgWordListData;
using zorvtest::NgWordListKey;

std::u16string Scrambled(const std::u16string& plain) {
  std::u16string out;
  CTextScramble::Scramble(out, plain.c_str());
  return out;
}

class WordFilterTest : public ::testing::Test {
 protected:
  // A filter with '*' over the given list file's bytes; the load's result.
  int Load(const std::string& bytes) {
    folder.Write("list.dat", bytes);
    return filter.Load("list.dat", NgWordListKey().c_str());
  }
  // The text filtered and shown plain again; the count into *count.
  std::u16string Mask(const std::u16string& plain, int* count) {
    std::u16string out;
    *count = filter.Filter(out, Scrambled(plain).c_str());
    return Scrambled(out);
  }

  ScratchFolder folder;
  CWordFilter filter{u'*'};
};

TEST_F(WordFilterTest, ScrambleIsItsOwnInverse) {
  std::u16string out = u"kept";
  EXPECT_EQ(CTextScramble::Scramble(out, nullptr), -1);
  EXPECT_EQ(out, u"kept");
  EXPECT_EQ(CTextScramble::Scramble(out, u""), 0);
  EXPECT_EQ(out, u"");
  const std::u16string plain = u"名前abc";
  EXPECT_EQ(CTextScramble::Scramble(out, plain.c_str()), 5);
  EXPECT_NE(out, plain);
  EXPECT_EQ(Scrambled(out), plain);
}

// Words found in mixed Japanese and ASCII text, matched unit for unit: no
// folding of case or width.
TEST_F(WordFilterTest, MasksWordsInMixedText) {
  ASSERT_EQ(Load(BuildNgWordList({u"bc", u"悪口", u"", u"ＡＢ"})), 0);
  struct Case {
    std::u16string text;
    int count;
    std::u16string masked;
  };
  const Case cases[] = {
      {u"abcabc", 2, u"a**a**"},
      {u"これは悪口です", 1, u"これは**です"},
      {u"悪口bc悪口", 3, u"******"},
      {u"BC", 0, u"BC"},
      {u"AB", 0, u"AB"},
      {u"ＡＢ", 1, u"**"},
      {u"ｂｃ", 0, u"ｂｃ"},
      {u"悪 口", 0, u"悪 口"},
      {u"", 0, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    int count = -9;
    EXPECT_EQ(Mask(c.text, &count), c.masked);
    EXPECT_EQ(count, c.count);
  }
  std::u16string out = u"kept";
  EXPECT_EQ(filter.Filter(out, nullptr), -1);
  EXPECT_EQ(out, u"kept");
}

TEST_F(WordFilterTest, ReplacedSpansAreNotCountedAgain) {
  ASSERT_EQ(Load(BuildNgWordList({u"abc", u"bcd", u"b"})), 0);
  int count = 0;
  // "abc" takes a-c; "bcd" cannot match across the marked units; the lone
  // "b" of the second run still counts.
  EXPECT_EQ(Mask(u"abcd xb", &count), u"***d x*");
  EXPECT_EQ(count, 2);
  // A text holding U+0001 in scrambled form: those units become '*' too.
  std::u16string out;
  std::u16string text = Scrambled(u"q") + char16_t{CWordFilter::kMarker};
  EXPECT_EQ(filter.Filter(out, text.c_str()), 0);
  EXPECT_EQ(Scrambled(out), u"q*");
}

TEST_F(WordFilterTest, OneBlockWithOneWordOfOneUnit) {
  const std::string bytes = BuildNgWordList({u"X"});
  ASSERT_EQ(bytes.size(), 22u + 8u);
  ASSERT_EQ(Load(bytes), 0);
  ASSERT_GE(filter.GetWords().size(), 1u);
  EXPECT_EQ(filter.GetWords()[0], Scrambled(u"X"));
  // The padding yields empty words, which never match.
  int count = 0;
  EXPECT_EQ(Mask(u"aXb", &count), u"a*b");
  EXPECT_EQ(count, 1);
}

// 22 bytes holding the SHA-1 of 0 bytes: a valid list without words.
TEST_F(WordFilterTest, ListOfNoWordsLoads) {
  const std::string bytes =
      std::string(2, '\0') +
      "\xDA\x39\xA3\xEE\x5E\x6B\x4B\x0D\x32\x55\xBF\xEF\x95\x60\x18\x90\xAF\xD8\x07\x09";
  ASSERT_EQ(bytes.size(), 22u);
  EXPECT_EQ(Load(bytes), 0);
  EXPECT_TRUE(filter.GetWords().empty());
  int count = -1;
  EXPECT_EQ(Mask(u"any text", &count), u"any text");
  EXPECT_EQ(count, 0);
}

TEST_F(WordFilterTest, RefusedFilesLeaveTheListUnchanged) {
  ASSERT_EQ(Load(BuildNgWordList({u"one"})), 0);
  const size_t words = filter.GetWords().size();
  std::string digest = BuildNgWordList({u"two"});
  digest[21] ^= 1;
  std::string body = BuildNgWordList({u"two"});
  body.back() ^= 1;
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"digest's last byte", digest},
      {"an enciphered byte", body},
      {"wrong key", BuildNgWordList({u"two"}, "other key")},
      {"21 bytes", BuildNgWordList({u"two"}).substr(0, 21)},
      {"empty", ""},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    EXPECT_EQ(Load(bytes), -4);
    EXPECT_EQ(filter.GetWords().size(), words);
  }
  EXPECT_EQ(filter.Load("missing.dat", NgWordListKey().c_str()), -1);
  EXPECT_EQ(filter.Load("", "key"), -1);
  EXPECT_EQ(filter.Load("list.dat", ""), -1);
  EXPECT_EQ(filter.Load(nullptr, "key"), -1);
}

TEST_F(WordFilterTest, RefusalsAreLogged) {
  LogCapture log(folder.Path());
  std::string bytes = BuildNgWordList({u"x"});
  bytes[2] ^= 1;
  EXPECT_EQ(Load(bytes), -4);
  EXPECT_NE(log.Text().find("Word list list.dat refused: digest mismatch"), std::string::npos);
}

TEST_F(WordFilterTest, EntryRunningPastTheDataIsNotTaken) {
  // "ab" whole, then an entry announcing 9 units where 2 remain.
  std::string data("\x02\0a\0b\0\x09\0c\0", 10);
  ASSERT_EQ(Load(BuildNgWordListData(data)), 0);
  ASSERT_EQ(filter.GetWords().size(), 1u);
  EXPECT_EQ(Scrambled(filter.GetWords()[0]), u"\uFF9E\uFF9D") << "units kept as stored";
}

// The list in memory never holds the plain word: the stored words, laid end
// to end, are searched for its UTF-16 and its 8-bit bytes.
TEST_F(WordFilterTest, WordsAreNeverReadableInMemory) {
  const std::u16string plain = u"SECRETWORD";
  ASSERT_EQ(Load(BuildNgWordList({u"first", plain, u"秘密の言葉"})), 0);
  std::string heap;
  for (const std::u16string& word : filter.GetWords())
    heap.append(reinterpret_cast<const char*>(word.data()), word.size() * 2);
  const std::string wide(reinterpret_cast<const char*>(plain.data()), plain.size() * 2);
  EXPECT_EQ(heap.find(wide), std::string::npos);
  EXPECT_EQ(heap.find("SECRETWORD"), std::string::npos);
  EXPECT_EQ(folder.Read("list.dat").find(wide), std::string::npos);
  EXPECT_EQ(filter.GetWords()[1], Scrambled(plain));
}

// A list laid out by hand: one entry {2, "bc" scrambled (each unit XOR
// 0xFFFF)} and two zero bytes of padding, its digest, then enciphered.
TEST_F(WordFilterTest, HandWrittenList) {
  uint8_t data[8] = {0x02, 0x00, 0x9D, 0xFF, 0x9C, 0xFF, 0x00, 0x00};
  uint8_t digest[qvk::NSHA1_DIGEST_SIZE];
  qvk::NCalcSha1(digest, data, sizeof data);
  qvk::CNBlowFish cipher;
  cipher.SetKeyString(NgWordListKey().c_str());
  cipher.Encrypt(data, sizeof data, data, sizeof data);
  std::string file(2, '\0');
  file.append(reinterpret_cast<const char*>(digest), sizeof digest);
  file.append(reinterpret_cast<const char*>(data), sizeof data);
  ASSERT_EQ(Load(file), 0);
  ASSERT_EQ(filter.GetWords().size(), 2u) << "the word and an empty one from the padding";
  EXPECT_EQ(Scrambled(filter.GetWords()[0]), u"bc");
  EXPECT_EQ(filter.GetWords()[1], u"");
  int count = 0;
  EXPECT_EQ(Mask(u"abcd", &count), u"a**d");
  EXPECT_EQ(Load(file.substr(0, file.size() - 1)), -4) << "one byte short";
}

TEST(TextScrambleTest, CheckDigest) {
  uint8_t digest[qvk::NSHA1_DIGEST_SIZE];
  qvk::NCalcSha1(digest, "abc", 3);
  EXPECT_TRUE(CTextScramble::CheckDigest("abcd", 3, digest));
  EXPECT_FALSE(CTextScramble::CheckDigest("abcd", 4, digest));
  EXPECT_FALSE(CTextScramble::CheckDigest(nullptr, 3, digest));
  EXPECT_FALSE(CTextScramble::CheckDigest("abc", -1, digest));
  EXPECT_FALSE(CTextScramble::CheckDigest("abc", 3, nullptr));
}

}  // namespace
