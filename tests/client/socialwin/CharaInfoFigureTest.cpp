// The character information window sets up the character's two figures
// from the actor it shows; a right click on a worn item opens its
// information, and a hovered one is named.
#include "../social/PartyFixture.h"

#include "../ui/UiTestWindows.h"

#include "Item/CCharaModelView.h"
#include "CGWCharaInfo.h"
#include "CStaticGameDataCl.h"
#include "CGWIconViewDrawInfo.h"
#include "CGWItemInfoFrame.h"
#include "CGWUIManager.h"
#include "CItemDataCl.h"
#include "CItemRecordCl.h"

#include <memory>
#include <string>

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

TEST_F(CharaInfoFigureTest, AWornItemIsNamedAndOpensItsInformationOnARightClick) {
  mate->CreateEquipMap();
  auto helm = std::make_unique<CItemRecordCl>();
  t_ItemBase base;
  base.m_Key.m_adwWords[0] = 0x3101;
  base.m_dwSrcId = 40001;
  base.m_dwKindCode = 0x2;
  helm->SetBase(base);
  helm->SetName(u"かぶと");
  mate->m_pEquipment->Put(3, std::move(helm), true);
  ASSERT_TRUE(info->SetCharacter(kMateId, false));
  info->Refresh(true);
  info->ShowWindow(GW_SW_NORMAL);
  char16_t text[64] = {};
  CGWIconViewDrawInfo tip{};
  tip.text = text;
  tip.textMax = 64;
  EXPECT_EQ(info->OnCommand(GWIVN_DRAWINFO, 0, reinterpret_cast<uintptr_t>(&tip), 0, info->SlotView(3)),
            GW_RESULT_HANDLED);
  EXPECT_EQ(std::u16string(text), u"かぶと");
  EXPECT_EQ(info->OnCommand(GWIVN_OTHERDOWN, 2, 0, 0, info->SlotView(3)), GW_RESULT_HANDLED);
  const CGWItemInfoFrame* item = game->m_pUIManager->GetItemInfoFrm();
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->IsWindowVisible(false));
  EXPECT_EQ(item->Item().Name(), u"かぶと");
  // An empty slot opens nothing and names nothing.
  EXPECT_NE(info->OnCommand(GWIVN_DRAWINFO, 0, reinterpret_cast<uintptr_t>(&tip), 0, info->SlotView(5)),
            GW_RESULT_HANDLED);
}

}  // namespace
