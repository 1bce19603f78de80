// The own character's titles, techniques and skill deck as the server
// changes them.
#include <gtest/gtest.h>

#include "CActorCl.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaInfoCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CScutDataCl.h"
#include "DispatchFixture.h"
#include "PlayerRecordRun.h"
#include "net/WireBytes.h"

namespace {

using dispatchtest::DispatchFixture;
using nettest::WireBytes;
using zorvtest::PlayerRecordRun;
using Forwards = std::vector<std::string>;

// A message of the type with its length word at lengthAt and the run from 28.
std::vector<uint8_t> WithRun(uint16_t type, size_t lengthAt, const std::vector<uint8_t>& head,
                             const std::vector<uint8_t>& run) {
  // The header's 12 bytes and a head of 16 put the run at 28, so callers must pass exactly 16 head
  // bytes. A head index is a message offset less 12.
  WireBytes m;
  m.Head(0, type, 0).Raw(head).Raw(run);
  const size_t size = m.bytes.size();
  m.bytes[3] = static_cast<uint8_t>(size);
  m.bytes[4] = static_cast<uint8_t>(size >> 8);
  // Written last, over what the head held there. Only the low byte is set, so the whole message
  // must stay below 256 bytes for the length word to agree with the size.
  m.bytes[lengthAt] = static_cast<uint8_t>(size);
  return m.bytes;
}

class OwnTitleTech : public DispatchFixture {
 protected:
  CMyCharaInfoCl& Info() { return *game->m_pMyCharaData->m_pInfo; }
  // The own actor's holdings as floor construction leaves them.
  void HoldTitlesAndTechniques() {
    // These are made by hand because the fixture's own actor starts without them, which the title
    // test uses for its first step.
    ASSERT_TRUE(own->CreateTitleData());
    ASSERT_TRUE(own->CreateTechList());
    ASSERT_TRUE(own->CreateTechList2());
  }
  // The character is at 16, the title to select at 24, the title to add at 28 and its two words at
  // 32 and 36.
  static std::vector<uint8_t> TitleAdd(uint64_t id, uint32_t select, uint32_t added) {
    return WireBytes().Head(0, 425, 40).U32(0).U64(id).U32(select).U32(added).U32(0xA).U32(0xB).bytes;
  }
  static std::vector<uint8_t> Relearn(uint32_t kind, bool open) {
    return WireBytes().Head(0, 276, 17).U32(kind).U8(open ? 1 : 0).bytes;
  }
  // Technique 9 named "Fire\nBlast".
  static std::vector<uint8_t> TechList() {
    // Record 92 opens the run and 96 closes it. Between them 93 carries the values and 94 the
    // text, joined by the technique id at 4. Offsets count from the start of each record.
    PlayerRecordRun r;
    r.Rec(92);
    r.Rec(93).At(4).U32(9).At(24).U32(600).U32(300).At(40);
    r.Rec(94).At(4).U32(9).At(16).Text(u"Fire\nBlast");
    r.Rec(96);
    return r.Bytes();
  }
};

TEST_F(OwnTitleTech, ATitleIsAddedAndSelectedOnlyOnceAndOnlyForTheOwnCharacter) {
  ASSERT_NE(game->m_pMyCharaData->m_pInfo, nullptr);
  Receive(TitleAdd(kOwn, 50, 50));
  EXPECT_EQ(own->GetTitleData(), nullptr) << "an own actor without a title state gets none";
  EXPECT_TRUE(play.m_Forwarded.empty());
  HoldTitlesAndTechniques();
  CCharaTitleStateCl& titles = *own->m_pTitles;
  // Sent after the title state exists, so that here the id is the reason and not the missing
  // state.
  Receive(TitleAdd(kOther, 50, 50));
  EXPECT_FALSE(titles.IsOwned(50)) << "another character's id";
  Receive(TitleAdd(kOwn, 50, 50));
  ASSERT_TRUE(titles.IsOwned(50));
  EXPECT_EQ(titles.Owned().back().m_dwWord1, 0xAu);
  EXPECT_EQ(titles.Owned().back().m_dwWord2, 0xBu);
  EXPECT_EQ(titles.Selected(), 50u);
  EXPECT_EQ(play.m_Forwarded, Forwards{"CGWUIManager::UpdateStatusName 425 40"});
  // Select 0 comes with a title already owned. The selection must stay at 50 and not fall to 0,
  // and the status name is not refreshed a second time.
  Receive(TitleAdd(kOwn, 0, 50));
  EXPECT_EQ(titles.Selected(), 50u) << "an owned title changes nothing";
  EXPECT_EQ(play.m_Forwarded.size(), 1u);
  EXPECT_FALSE(Info().m_Titles.IsOwned(50)) << "the play-in data keeps the floor-connect answer's titles";
}

TEST_F(OwnTitleTech, AFailedTitleAdditionShowsItsLineOnlyWithAResult) {
  TakeLines();
  auto answer = [](int16_t result, uint32_t title) {
    // The result travels in the header and the title at 32; both messages name title 77, so the
    // result alone decides about the line.
    return WireBytes().Head(0, 429, 36, 0xFFFFFFFF, result).U32(kFloor).U64(kOwn).Zeros(8).U32(title).bytes;
  };
  Receive(answer(0, 77));
  EXPECT_TRUE(TakeLines().empty());
  Receive(answer(-3, 77));
  EXPECT_EQ(TakeLines(), std::vector<std::u16string>{u"指定称号(77)を追加できませんでした。"});
}

TEST_F(OwnTitleTech, TheSkillRelearnStateSetsTheFlagAndReachesItsWindow) {
  CMyCharaDataCl& ownData = *game->m_pMyCharaData;
  // The flag follows the open byte whatever the kind is. A window is told only on opening, kind 0
  // the technique window and kind 1 the relearn window; kind 2 sets the flag silently, and closing
  // clears it silently.
  struct Case {
    uint32_t kind;
    bool open;
    Forwards forwarded;
  } cases[] = {
      {0, true, {"CGWUIManager::GetTechFrm show 276 17"}},
      {1, true, {"CGWRegetSkill::Refresh 276 17"}},
      {2, true, {}},
      {1, false, {}},
  };
  for (const Case& c : cases) {
    play.m_Forwarded.clear();
    Receive(Relearn(c.kind, c.open));
    EXPECT_EQ(ownData.m_dwSkillRelearnOpen != 0, c.open) << c.kind;
    EXPECT_EQ(play.m_Forwarded, c.forwarded) << c.kind;
  }
}

TEST_F(OwnTitleTech, TheRelearnListRefillsTheSecondListAndAnUpdateReachesItsTechnique) {
  HoldTitlesAndTechniques();
  const std::vector<uint8_t> head16(16, 0);
  Receive(WithRun(329, 24, head16, TechList()));
  EXPECT_EQ(Info().m_Techs2.Find(9), nullptr) << "the own actor's list, not the play-in data's";
  // This pointer is used again after the updates below, so an update has to write into the
  // existing record. After the last list message the technique is looked up anew, as a refill may
  // replace the records.
  const t_TechRecord* tech = own->m_pTechs2->Find(9);
  ASSERT_NE(tech, nullptr);
  EXPECT_EQ(tech->m_dwId, 9u);
  EXPECT_EQ(play.m_Forwarded, Forwards{"CGWRegetSkill::AddTech 329 " +
                                       std::to_string(WithRun(329, 24, head16, TechList()).size())});

  PlayerRecordRun update;
  update.Rec(92);
  // The 1 at 8 sends the text to the note; the list's record 94, which sets nothing there, gave
  // the name.
  update.Rec(94).At(4).U32(9).At(8).U32(1).At(16).Text(u"note");
  update.Rec(96);
  std::vector<uint8_t> head(16, 0);
  head[8] = 9;   // the technique id at 20
  head[12] = 0;  // list 0: the technique is not there
  Receive(WithRun(324, 12, head, update.Bytes()));
  EXPECT_TRUE(tech->m_Note.empty());
  head[12] = 1;  // list 1
  Receive(WithRun(324, 12, head, update.Bytes()));
  EXPECT_EQ(tech->m_Note, u"note");

  play.m_Forwarded.clear();
  // The length word at 24 is 28, just where the run would begin, so there are no records. Such a
  // list must not empty the one already held, nor reach the window.
  Receive(WireBytes().Head(0, 329, 28).Zeros(12).U32(28).bytes);
  EXPECT_NE(own->m_pTechs2->Find(9), nullptr) << "a list without records keeps the old one";
  EXPECT_TRUE(play.m_Forwarded.empty());
}

TEST_F(OwnTitleTech, TheSkillDeckRefillsThePlayDeck) {
  CMyCharaManagerSetCl* set = game->m_pMyCharaData->m_pManagerSet.get();
  ASSERT_TRUE(set != nullptr && set->m_pSkillDeck != nullptr);
  PlayerRecordRun deck;
  // The word at 8 of record 73 is the deck's counter, 6, which is checked below.
  deck.Rec(73).At(8).U32(6);
  deck.Rec(74).At(4).U32(1).U32(1).U32(9);
  deck.Rec(75);
  Receive(WithRun(330, 12, std::vector<uint8_t>(16, 0), deck.Bytes()));
  EXPECT_EQ(set->m_pSkillDeck->m_dwCounter, 6u);
  ASSERT_FALSE(play.m_Forwarded.empty());
  // The first 27 characters are the owner's name and the space after it; what follows is left
  // open.
  EXPECT_EQ(play.m_Forwarded.back().substr(0, 27), "CGWSkillDeck::SetSlotCount ");
}

}  // namespace
