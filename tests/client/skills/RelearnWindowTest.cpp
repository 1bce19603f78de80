// The re-learn window against the loopback game server: the server's
// deck-edit opening for the re-learn window shows it and makes it ask for
// its list (328); the forgotten technique is listed and the battle commands
// never are; re-learning the selected one sends 326 with its id, and the
// answer (327) makes the window ask again and show the shorter list.
// Without a selected row nothing is sent; with a full technique list the
// full-skills box opens instead.
#include "../playin/PlayInFixture.h"

#include "CGWRegetSkill.h"
#include "CGWUIManager.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CMyCharaDataCl.h"
#include "CTechListCl.h"
#include "loopback/RelearnAnswers.h"
#include "loopback/SampleTechniques.h"

#include <Net_LeBytes.h>

namespace {

using playintest::PlayInTest;

class RelearnWindowTest : public PlayInTest {
 protected:
  void SetUp() override {
    PlayInTest::SetUp();
    servers.m_Game.m_OwnLists = loopback::SampleTechniqueRecords();
    servers.m_Game.m_Shortcuts.m_bAnswer = servers.m_Game.m_Relearn.m_bAnswer = true;
    servers.m_Game.m_Relearn.m_Forgotten.push_back({10004, 4, 1, u"こうげき\n通常攻撃"});
    ASSERT_NO_FATAL_FAILURE(EnterField());
    relearn = dynamic_cast<CGWRegetSkill*>(Context()->m_pUIManager->GetPlayWindow(kWndRegetSkill));
    ASSERT_NE(relearn, nullptr);
  }
  void Open() {
    servers.m_Game.SendTo(0, loopback::RelearnAnswers::DeckEditState(true, 1));
    ASSERT_TRUE(Until([&] { return relearn->View().GetItemCount() > 0; }, 300));
  }
  bool Shown() const { return (relearn->GetStyle() & GWS_VISIBLE) != 0; }
  void Click(uint32_t button) {
    relearn->OnCommand(GWBN_CLICKED, button, 0, 0, nullptr);
    PumpFrame();
  }

  CGWRegetSkill* relearn = nullptr;
};

TEST_F(RelearnWindowTest, TheServerOpensItAndTheSelectedTechniqueIsRelearnt) {
  EXPECT_FALSE(Shown());
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Context()->m_pMyCharaData->m_dwSkillRelearnOpen, 1u) << "the opening sets the deck-edit flag";
  EXPECT_EQ(GameMessages(328).size(), 1u);
  ASSERT_EQ(relearn->View().GetItemCount(), 1) << "the battle command is not listed";
  EXPECT_EQ(relearn->View().GetItem(0)->m_dwId0, 3003u);
  EXPECT_EQ(relearn->View().GetItem(0)->m_Line1, u"こおりの槍") << "the text of the re-learn list";

  Click(CGWRegetSkill::kRelearnId);
  for (int i = 0; i < 5; ++i) PumpFrame();
  EXPECT_TRUE(GameMessages(326).empty()) << "nothing is selected";

  relearn->View().SelectItem(0);
  Click(CGWRegetSkill::kRelearnId);
  ASSERT_TRUE(Until([&] { return GameMessages(328).size() == 2; }, 300)) << "the answer asks for the list again";
  const auto sent = GameMessages(326);
  ASSERT_EQ(sent.size(), 1u);
  const std::vector<uint8_t>& bytes = sent[0].m_Bytes;
  ASSERT_EQ(bytes.size(), 28u);
  EXPECT_EQ(qvk::NGetLE32(&bytes[12]), servers.m_Game.m_dwFloorId);
  EXPECT_EQ(qvk::NGetLE64(&bytes[16]), playintest::kCharaId);
  EXPECT_EQ(qvk::NGetLE32(&bytes[24]), 3003u);
  ASSERT_TRUE(Until([&] { return relearn->View().GetItemCount() == 0; }, 300));

  Click(CGWRegetSkill::kCloseId);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Context()->m_pMyCharaData->m_dwSkillRelearnOpen, 0u) << "closing ends the deck editing";
}

TEST_F(RelearnWindowTest, AFullTechniqueListShowsTheBoxAndSendsNothing) {
  ASSERT_NO_FATAL_FAILURE(Open());
  CTechListCl& own = *Context()->m_pActorManager->GetOwnActor()->m_pTechs;
  for (uint32_t id = 5000; own.Count() < CGWRegetSkill::kMaxTechs; ++id) {
    auto tech = std::make_unique<t_TechRecord>();
    tech->m_dwId = id;
    own.Add(std::move(tech));
  }
  relearn->View().SelectItem(0);
  Click(CGWRegetSkill::kRelearnId);
  for (int i = 0; i < 5; ++i) PumpFrame();
  EXPECT_TRUE(GameMessages(326).empty());
  EXPECT_NE(relearn->FindChildByCtrlID(CGWRegetSkill::kFullBoxId), nullptr);
}

}  // namespace
