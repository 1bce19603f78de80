// The titles a character owns and shows, from record 226 laid out by hand.
#include <gtest/gtest.h>

#include "CCharaTitleStateCl.h"
#include "PlayerRecordRun.h"

using zorvtest::PlayerRecordRun;

namespace {

// A record 226 with the owned titles and the personal title's texts.
std::vector<uint8_t> TitleList(uint32_t selected, const std::vector<uint32_t>& owned, uint32_t owner1,
                               const std::u16string& textB, const std::u16string& textA) {
  // The fixed part is 36 bytes, followed by 12 bytes for each owned title and then the texts, B
  // before A. Both text lengths count one unit more than the text itself.
  PlayerRecordRun r;
  r.Rec(226).At(4).U32(selected).At(8).U32(static_cast<uint32_t>(owned.size())).At(12).U32(owner1).At(16).U32(0);
  r.At(20).U32(static_cast<uint32_t>(textB.size() + 1)).At(24).U32(static_cast<uint32_t>(textA.size() + 1));
  r.At(28).U32(0x51).At(32).U32(0x52).At(36);
  for (uint32_t id : owned) r.U32(id).U32(id + 100).U32(id + 200);
  r.Text(textB).Text(textA);
  return r.Records();
}

TEST(TitleState, ReadsOwnedTitlesThePersonalTitleAndTheSelection) {
  CCharaTitleStateCl state;
  const std::vector<uint8_t> record = TitleList(12, {11, 12, 1, 0}, 9, u"B面", u"A面");
  ASSERT_TRUE(state.SetFromChunk(record.data(), record.size()));
  EXPECT_EQ(state.Selected(), 12u);
  ASSERT_EQ(state.Owned().size(), 2u) << "ids 0 and 1 never stand in the owned list";
  EXPECT_EQ(state.Owned()[1].m_dwWord1, 112u);
  EXPECT_EQ(state.Owned()[1].m_dwWord2, 212u);
  const t_PersonalTitle* personal = state.GetPersonal();
  ASSERT_NE(personal, nullptr);
  EXPECT_EQ(personal->m_TextA, u"A面");
  EXPECT_EQ(personal->m_TextB, u"B面");
  EXPECT_EQ(personal->m_dwValue1, 0x51u);
  EXPECT_EQ(personal->m_dwValue2, 0x52u);
  // Id 1 stands for the personal title, so it counts as owned while one is present, although the
  // list leaves it out.
  EXPECT_TRUE(state.IsOwned(1));

  // Each read replaces the whole state: title 12, owned a moment ago, is gone.
  const std::vector<uint8_t> noOwner = TitleList(0, {11, 13}, 0, u"B", u"A");
  ASSERT_TRUE(state.SetFromChunk(noOwner.data(), noOwner.size()));
  EXPECT_EQ(state.GetPersonal(), nullptr) << "no owner word: no personal title, texts or not";
  EXPECT_FALSE(state.IsOwned(1));
  EXPECT_FALSE(state.IsOwned(12));
  EXPECT_TRUE(state.IsOwned(13));
  EXPECT_EQ(state.Selected(), 0u);

  const std::vector<uint8_t> wrong = TitleList(0, {}, 0, u"", u"");
  std::vector<uint8_t> other = wrong;
  other[0] = 225;
  EXPECT_FALSE(state.SetFromChunk(other.data(), other.size()));
  // 32 bytes do not cover the 36-byte fixed part, so the record is refused.
  EXPECT_FALSE(state.SetFromChunk(wrong.data(), 32));
}

TEST(TitleState, CountsThatDoNotFitTheRecordReadOnlyWhatIsThere) {
  CCharaTitleStateCl state;
  std::vector<uint8_t> record = TitleList(0, {20}, 1, u"b", u"a");
  // Together the four bytes make a count of 0xFFFFFFFF, so the reader has to stop at the record's
  // size. The read still succeeds with the titles that fit.
  record[8] = 0xFF;  // N claims 255 titles
  record[9] = 0xFF;
  record[10] = 0xFF;
  record[11] = 0xFF;
  ASSERT_TRUE(state.SetFromChunk(record.data(), record.size()));
  EXPECT_LE(state.Owned().size(), 2u);
  EXPECT_EQ(state.GetPersonal(), nullptr) << "its texts lie past the record";
}

TEST(TitleState, AddRemoveAndSelect) {
  CCharaTitleStateCl state;
  EXPECT_FALSE(state.AddTitle(0, 0, 0));
  EXPECT_FALSE(state.AddTitle(1, 0, 0));
  EXPECT_TRUE(state.AddTitle(5, 1, 2));
  // Adding an owned title again succeeds but changes nothing: the words stay 1 and 2.
  EXPECT_TRUE(state.AddTitle(5, 3, 4));
  EXPECT_EQ(state.Owned().size(), 1u);
  EXPECT_EQ(state.Owned()[0].m_dwWord1, 1u);

  // Title 9 is not owned, yet it is accepted because the selection is 0. From then on a change
  // needs an owned title, so 8 is refused and 5 is taken.
  EXPECT_TRUE(state.Select(9)) << "anything while nothing is selected";
  EXPECT_FALSE(state.Select(0)) << "a selected title is not dropped by a change to 0";
  EXPECT_FALSE(state.Select(8));
  EXPECT_TRUE(state.Select(5));
  EXPECT_TRUE(state.RemoveTitle(5));
  EXPECT_EQ(state.Selected(), 0u) << "removing the selected title clears the selection";
  EXPECT_FALSE(state.RemoveTitle(5));
  EXPECT_FALSE(state.RemoveTitle(0));

  EXPECT_FALSE(state.SetPersonal(0, 0, u"b", u"a", 0, 0));
  EXPECT_FALSE(state.SetPersonal(1, 0, u"b", u"", 0, 0)) << "text A empty: not present";
  EXPECT_FALSE(state.RemoveTitle(1));
  // One owner word other than 0 is enough, and text B may be empty; text A may not. Removing id 1
  // then deletes the personal title and clears the selection with it.
  EXPECT_TRUE(state.SetPersonal(0, 2, u"", u"a", 0, 0));
  EXPECT_TRUE(state.Select(1));
  EXPECT_TRUE(state.RemoveTitle(1));
  EXPECT_FALSE(state.IsOwned(1));
  EXPECT_EQ(state.Selected(), 0u);
}

}  // namespace
