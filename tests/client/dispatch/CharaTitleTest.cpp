// The personal title of the own character (426) and the title list (430)
// and title name (431) of any character, as the server sends them.
#include <gtest/gtest.h>

#include "CActorCl.h"
#include "CCharaTitleStateCl.h"
#include "CGameContextCl.h"
#include "CGameNetClToGs.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaInfoCl.h"
#include "CNetContextCl.h"
#include "DispatchFixture.h"
#include "net/WireBytes.h"

namespace {

using dispatchtest::DispatchFixture;
using dispatchtest::Sized;
using nettest::WireBytes;
using Forwards = std::vector<std::string>;

// A text in a field of that many bytes, zero-filled.
WireBytes& Field(WireBytes& m, const std::u16string& text, size_t bytes) {
  // The text must fit its field: with more than bytes / 2 characters the unsigned subtraction
  // would wrap to a huge count. "旅人" in 64 bytes takes 4 and leaves 60 zeros.
  m.Text16(text).Zeros(bytes - 2 * text.size());
  return m;
}

class CharaTitle : public DispatchFixture {
 protected:
  // CreateTitleData has to come first, as it provides the m_pTitles that is dereferenced here.
  CCharaTitleStateCl& OwnTitles() {
    own->CreateTitleData();
    return *own->m_pTitles;
  }
  static std::vector<uint8_t> Personal(uint64_t id, uint64_t personal, uint32_t select) {
    WireBytes m;
    // The id lies at 16 and the personal title's id at 24; the texts start at 32, 96 and 124 and
    // the selected title at 132, which ends the message at 136.
    m.Head(0, 426, 136).Zeros(4).U64(id).U64(personal);
    Field(m, u"旅人", 64).At(96);
    Field(m, u"ミナ", 28).At(124);
    Field(m, u"ab", 8).At(132).U32(select);
    return m.bytes;
  }
  // Record 226: title 30 selected, titles 30 and 40 owned, a personal title
  // of owner words (7, 0) with text B "ab" and text A "xyz", values 5 and 6.
  static std::vector<uint8_t> TitleList(uint64_t id, uint32_t floorId, uint16_t record = 226) {
    WireBytes m;
    m.Head(0, 430, 0).Zeros(4).U32(floorId).U64(id).Zeros(4).At(32);
    // 19 is the record's length in 4-byte units: 76 bytes, from 32 to the message's end at 108.
    // The words 3 and 4 are the lengths of "ab" and "xyz" with their terminators, and the two zero
    // bytes at the end fill the last unit.
    m.U16(record).U16(19).U32(30).U32(2).U32(7).U32(0).U32(3).U32(4).U32(5).U32(6);
    m.U32(30).U32(1).U32(2).U32(40).U32(3).U32(4);
    m.Text16(u"ab").U16(0).Text16(u"xyz").U16(0).Zeros(2);
    return Sized(m);
  }
  static std::vector<uint8_t> TitleName(uint64_t id, const std::u16string& name) {
    WireBytes m;
    // The 12 is stored as sent in m_ushTitleNameLength; it is not the length of the name, which
    // has two characters in these tests.
    m.Head(0, 431, 0).U64(id).U32(kFloor).U32(9).U16(12).At(30).Text16(name).U16(0);
    return Sized(m);
  }
};

TEST_F(CharaTitle, ThePersonalTitleIsSetOrRemovedAndTheGivenTitleSelected) {
  ASSERT_NE(game->m_pMyCharaData->m_pInfo, nullptr);
  CCharaTitleStateCl& titles = OwnTitles();
  // Gives the own character title 50, which the last message of this test selects.
  titles.AddTitle(50, 0, 0);
  // The low half of the personal id becomes m_dwOwner1 and the high half m_dwOwner2, hence 1 and 2
  // below.
  Receive(Personal(kOther, 0x0000000200000001ull, 1));
  EXPECT_EQ(titles.GetPersonal(), nullptr) << "another character's id";
  EXPECT_TRUE(play.m_Forwarded.empty());

  Receive(Personal(kOwn, 0x0000000200000001ull, 1));
  const t_PersonalTitle* personal = titles.GetPersonal();
  ASSERT_NE(personal, nullptr);
  EXPECT_EQ(personal->m_dwOwner1, 1u);
  EXPECT_EQ(personal->m_dwOwner2, 2u);
  EXPECT_EQ(personal->m_TextA, u"旅人");
  EXPECT_EQ(personal->m_TextB, u"ミナ");
  EXPECT_EQ(personal->m_TextC, u"ab");
  EXPECT_EQ(titles.Selected(), 1u);
  EXPECT_EQ(play.m_Forwarded, Forwards{"CGWUIManager::UpdateStatusName 426 136"});

  // Removing the personal title does not stop the selection: the same message moves it from 1 to
  // 50.
  Receive(Personal(kOwn, 0, 50));
  EXPECT_EQ(titles.GetPersonal(), nullptr) << "id 0 removes it";
  EXPECT_EQ(titles.Selected(), 50u);
  // The list was not emptied in between, so this is the first refresh and one more for the
  // removal.
  EXPECT_EQ(play.m_Forwarded.size(), 2u);
}

TEST_F(CharaTitle, ATitleListIsCopiedIntoTheActor) {
  // This actor has no title state, so the message has to create it, unlike the own actor's in the
  // test above.
  CActorCl* other = MakeActor(kOther, 12, 12);
  EXPECT_EQ(other->GetTitleData(), nullptr) << "no title state before one is sent";
  const auto message = TitleList(kOther, kFloor);
  Receive(message);
  const CCharaTitleStateCl* titles = other->GetTitleData();
  ASSERT_NE(titles, nullptr);
  EXPECT_EQ(titles->Selected(), 30u);
  ASSERT_EQ(titles->Owned().size(), 2u);
  EXPECT_EQ(titles->Owned()[1].m_dwId, 40u);
  // The second owned title was written as 40, 3, 4, and the last of these is its word 2.
  EXPECT_EQ(titles->Owned()[1].m_dwWord2, 4u);
  const t_PersonalTitle* personal = titles->GetPersonal();
  ASSERT_NE(personal, nullptr);
  EXPECT_EQ(personal->m_TextA, u"xyz");
  EXPECT_EQ(personal->m_TextB, u"ab");
  EXPECT_EQ(personal->m_dwValue2, 6u);
  EXPECT_EQ(play.m_Forwarded,
            Forwards{"CGWUIManager::UpdateStatusName 430 " + std::to_string(message.size())});

  Receive(TitleList(0x999, kFloor));
  EXPECT_TRUE(context->m_pGameNet->IsQueued(0x999)) << "an unknown actor is asked for";
  // A fresh actor, so that title data still null afterwards proves nothing of the message was
  // applied.
  CActorCl* third = MakeActor(0x300, 14, 14);
  // Only the record number differs from a good list; floor, actor and lengths are right, so the
  // drop can come from nothing else.
  Receive(TitleList(0x300, kFloor, 225));
  EXPECT_EQ(third->GetTitleData(), nullptr) << "not a title list";
  EXPECT_NE(log.Text().find("message 430 of 108 bytes dropped"), std::string::npos);
}

TEST_F(CharaTitle, ATitleNameGoesToTheActorAndOnlyTheOwnRefreshesTheStatus) {
  CActorCl* other = MakeActor(kOther, 12, 12);
  Receive(TitleName(kOther, u"勇者"));
  EXPECT_EQ(other->m_dwTitleNameValue, 9u);
  EXPECT_EQ(other->m_TitleName, u"勇者");
  EXPECT_EQ(other->m_ushTitleNameLength, 12u);
  // Another character's name is stored without a refresh, so the single entry at the end belongs
  // to the own one.
  EXPECT_TRUE(play.m_Forwarded.empty());
  Receive(TitleName(kOwn, u"賢者"));
  EXPECT_EQ(own->m_TitleName, u"賢者");
  EXPECT_EQ(play.m_Forwarded.size(), 1u);
}

}  // namespace
