// The character information window sets up the character's two figures
// from the actor it shows.
#include "../social/PartyFixture.h"

#include "../ui/UiTestWindows.h"

#include "Item/CCharaModelView.h"
#include "CGWCharaInfo.h"
#include "CStaticGameDataCl.h"
#include "CGWUIManager.h"

namespace {

using namespace partytest;

class CharaInfoFigureTest : public PartyFixture, public uitest::UiFixture {
 protected:
  void SetUp() override {
    PartyFixture::SetUp();
    ASSERT_TRUE(game->m_pUIManager->Init(&Ui(), nullptr));
    ASSERT_TRUE(game->m_pUIManager->InitPlayMain());
    info = game->m_pUIManager->GetCharaInfoFrm();
    ASSERT_NE(info, nullptr);
  }
  void TearDown() override {
    game->m_pUIManager->ReleasePlayMain();
    Ui().Term();
    PartyFixture::TearDown();
  }
  CGWCharaInfo* info = nullptr;
};

TEST_F(CharaInfoFigureTest, BothFiguresFollowTheShownCharacter) {
  EXPECT_EQ(info->Figure(0).ActorId(), 0u);
  ASSERT_TRUE(info->SetCharacter(kMateId, false));
  info->Refresh(true);
  EXPECT_EQ(info->Figure(0).ActorId(), kMateId);
  EXPECT_EQ(info->Figure(1).ActorId(), kMateId);
  ASSERT_TRUE(info->SetCharacter(kOwnId, false));
  info->Refresh(true);
  EXPECT_EQ(info->Figure(0).ActorId(), kOwnId);
  EXPECT_EQ(info->Figure(1).ActorId(), kOwnId);
}

// The figure's set comes from the character's kind record (kind, sex and
// job given) or from its form; a character with neither has no figure.
TEST_F(CharaInfoFigureTest, AFigureNeedsTheKindRecordOrAForm) {
  ASSERT_TRUE(info->SetCharacter(kMateId, false));
  info->Refresh(true);
  EXPECT_EQ(CCharaModelView::FindResource(*mate), 0u) << "no kind record, no form";
  EXPECT_EQ(info->Figure(0).GetDraw(), nullptr);
  mate->m_adwCharaKind[0] = mate->m_adwCharaKind[1] = mate->m_adwCharaKind[5] = 1;
  EXPECT_EQ(CCharaModelView::FindResource(*mate), static_cast<uint32_t>(GetCharaResIdByJob(1, 1, 1)));
  EXPECT_NE(CCharaModelView::FindResource(*mate), 0u);
}

}  // namespace
