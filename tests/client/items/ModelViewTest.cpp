// The equipment window's figures: the six part records each figure takes
// from displayed equipment.
#include <gtest/gtest.h>

#include "CDispEquipCl.h"
#include "Item/CCharaModelView.h"

namespace {

t_DispEquipPart Part(uint32_t kind, uint32_t id, uint32_t variant) {
  t_DispEquipPart part;
  part.m_dwLookA = kind;
  part.m_dwLookB = id;
  part.m_dwLookC = variant;
  return part;
}

TEST(ModelView, EachFigureTakesItsPartsFromTheDisplayedEquipment) {
  CDispEquipCl equip;
  equip.SetPart(1, Part(5, 51, 1));   // weapon
  equip.SetPart(2, Part(1, 21, 2));   // armour
  equip.SetPart(3, Part(2, 31, 0));   // head
  equip.SetPart(8, Part(4, 81, 0));
  equip.SetPart(11, Part(2, 111, 3));  // special head
  t_ModelPart parts[CCharaModelView::kPartCount];
  CCharaModelView::BuildParts(&equip, 0, parts);
  const t_ModelPart whole[] = {{2, 31, 0}, {1, 21, 2}, {}, {4, 81, 0}, {5, 51, 1}, {}};
  for (int i = 0; i < CCharaModelView::kPartCount; ++i) EXPECT_EQ(parts[i], whole[i]) << "figure 0 record " << i;
  CCharaModelView::BuildParts(&equip, 1, parts);
  // The special head stands for the head; no special body: the armour; no weapon.
  const t_ModelPart alternate[] = {{2, 111, 3}, {1, 21, 2}, {}, {4, 81, 0}, {}, {}};
  for (int i = 0; i < CCharaModelView::kPartCount; ++i) EXPECT_EQ(parts[i], alternate[i]) << "figure 1 record " << i;
  CCharaModelView::BuildParts(nullptr, 0, parts);
  for (const t_ModelPart& part : parts) EXPECT_EQ(part, t_ModelPart{}) << "nothing shown: all zero";
}

TEST(ModelView, AViewWithoutDrawingDrawsAndStepsNothing) {
  CCharaModelView view;
  EXPECT_EQ(view.GetDraw(), nullptr);
  view.StepMotion();
  view.Release();
  EXPECT_EQ(view.ActorId(), 0u);
}

}  // namespace
