/*
 * Checks two separate things: the balloon list read from a binary file, and the built-in emote
 * list reached through free functions. The file tests go through Loaded, which writes bytes into
 * the data folder and loads a fresh list from them; the damaged variants are mostly the writer's
 * good output with one field or byte spoiled. The emote list is shared state, so its test builds
 * it first and builds it again at the end to drop the marks it made.
 */
#include <gtest/gtest.h>

#include <string>

#include "CEmoteBalloonList.h"
#include "DataFolder.h"
#include "EmoteList.h"
#include "EmoteListWriter.h"
#include "LeBytes.h"
#include "LogCapture.h"

namespace {

using namespace zorvtest;

// An emote number is set x 1000000 + group x 10000 + index. For 10201000 the index key is 10 x
// 10000 + 1000 = 101000 and the group key is 10201000 / 10000 = 1020. Division truncates toward
// zero, so -1 has group key 0.
TEST(EmoteKeys, SetGroupAndIndexOfANumber) {
  const struct {
    int32_t number, indexKey, groupKey;
  } cases[] = {
      {10201000, 101000, 1020}, {0, 0, 0}, {-1, -1, 0}, {-10201003, -101003, -1020}, {1234, 1234, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(CEmoteBalloonList::IndexKey(c.number), c.indexKey) << c.number;
    EXPECT_EQ(CEmoteBalloonList::GroupKey(c.number), c.groupKey) << c.number;
  }
}

TEST(EmoteBalloonListFile, HandWrittenFileMatchesTheWriter) {
  // The names follow the count and two 8-byte entries, at 4 + 2 x 8 = 20; the first takes 6 bytes,
  // so the second is at 26 and the file ends at 32. The length is passed because the first zero
  // byte would otherwise end the string.
  std::string hand(
      "\x02\0\0\0"
      "\x88\x8A\x01\0"
      "\x14\0\0\0"
      "\xFC\x03\0\0"
      "\x1A\0\0\0"
      "a.amd\0"
      "g.amd\0",
      32);
  EXPECT_EQ(BuildEmoteBalloonList({{101000, "a.amd"}, {1020, "g.amd"}}), hand);
}

class EmoteBalloonListTest : public ::testing::Test, protected DataFolder {
 protected:
  CEmoteBalloonList Loaded(const std::string& bytes) {
    folder.Write("data/resource/EmoteBalloonList.bin", bytes);
    CEmoteBalloonList list;
    list.Load(*fileSys);
    return list;
  }
};

TEST_F(EmoteBalloonListTest, EntriesByKeyTheFirstNameWinning) {
  CEmoteBalloonList list =
      Loaded(BuildEmoteBalloonList({{101000, "bikkuri.amd"}, {1020, "group.amd"}, {101000, "late.amd"}}));
  EXPECT_EQ(list.GetCount(), 2u);
  EXPECT_STREQ(list.Find(101000), "bikkuri.amd");
  EXPECT_STREQ(list.Find(1020), "group.amd");
  EXPECT_EQ(list.Find(101001), nullptr) << "no built-in entry beside a file's";
}

// No file, an empty list and damaged files leave the one built-in entry.
TEST_F(EmoteBalloonListTest, MissingEmptyAndDamagedFilesGiveTheBuiltInEntry) {
  LogCapture log(folder.Path());
  std::string nameOutside = BuildEmoteBalloonList({{5, "x.amd"}});
  // Offset 8 holds the only entry's name offset, behind the 4-byte count and the 4-byte key. The
  // file's own size is the first position past its end.
  PutLE32(nameOutside, 8, static_cast<uint32_t>(nameOutside.size()));
  std::string unterminated = BuildEmoteBalloonList({{5, "x.amd"}});
  unterminated.pop_back();
  std::string countTooBig = BuildEmoteBalloonList({{5, "x.amd"}});
  // One entry makes a file of 4 + 8 + 6 = 18 bytes, while a table of three entries would need 4 +
  // 3 x 8 = 28.
  PutLE32(countTooBig, 0, 3);
  std::string negative = BuildEmoteBalloonList({{5, "x.amd"}});
  PutLE32(negative, 0, 0xFFFFFFFF);
  for (const std::string& bytes : {BuildEmoteBalloonList({}), nameOutside, unterminated, countTooBig,
                                   negative, std::string("\x01\0", 2)}) {
    CEmoteBalloonList list = Loaded(bytes);
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_STREQ(list.Find(101001), "bikkuri.amd");
    EXPECT_EQ(list.Find(5), nullptr);
  }
  CEmoteBalloonList none;
  none.Load(*fileSys);
  EXPECT_STREQ(none.Find(101001), "bikkuri.amd");
  const std::string text = log.Text();
  EXPECT_NE(text.find("Emote balloon list refused: a name outside the file"), std::string::npos) << text;
  EXPECT_NE(text.find("Emote balloon list refused: entry table outside the file"), std::string::npos) << text;
}

TEST(EmoteList, BuiltInEmotesInNumberOrderWithTheirMarks) {
  BuildEmoteList();
  ASSERT_EQ(GetEmoteListCount(), 54);
  EXPECT_EQ(GetEmoteListEntry(0)->dwNumber, 0u);
  EXPECT_EQ(GetEmoteListEntry(3)->strCommand, u"/why") << "number 3, inserted after 4 and 5";
  EXPECT_EQ(GetEmoteListEntry(53)->dwNumber, 10201045u);
  EXPECT_EQ(GetEmoteListEntry(54), nullptr);
  EXPECT_EQ(GetEmoteListEntry(-1), nullptr);
  const t_EmoteEntry* wave = FindEmoteListEntry(1);
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->dwMotionFlags, 256u);
  EXPECT_EQ(wave->strName, u"バイバイ");
  const t_EmoteEntry* circle = FindEmoteListEntry(10201014);
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->dwKind, uint32_t{EMOTE_KIND_BALLOON});
  EXPECT_EQ(circle->dwIcon, 23u);
  EXPECT_EQ(circle->dwState, uint32_t{EMOTE_STATE_HIDDEN});
  EXPECT_EQ(FindEmoteListEntry(10201020), nullptr);

  MarkEmoteListEntry(10201014);
  MarkEmoteListEntry(4);
  EXPECT_EQ(circle->dwState, uint32_t{EMOTE_STATE_GRANTED});
  EXPECT_EQ(FindEmoteListEntry(4)->dwState, uint32_t{EMOTE_STATE_GRANTED});
  // The reset hides each granted entry without recalling its earlier state, so 4 does not return
  // to ALWAYS; 5 was not marked and keeps its state.
  ResetEmoteListMarks();
  EXPECT_EQ(circle->dwState, uint32_t{EMOTE_STATE_HIDDEN});
  EXPECT_EQ(FindEmoteListEntry(4)->dwState, uint32_t{EMOTE_STATE_HIDDEN}) << "a marked motion is hidden too";
  EXPECT_EQ(FindEmoteListEntry(5)->dwState, uint32_t{EMOTE_STATE_ALWAYS});
  BuildEmoteList();
  EXPECT_EQ(FindEmoteListEntry(4)->dwState, uint32_t{EMOTE_STATE_ALWAYS}) << "a build starts afresh";
}

}  // namespace
