// An icon looked up without decoding at once and evicted before the flush
// leaves its slot to its successor: the flush decodes the successor there
// and nothing of the evicted icon.
#include "IconSetFixture.h"

namespace {

TEST_F(IconSet, AnIconEvictedBeforeItsDecodingLeavesTheSlotToItsSuccessor) {
  qvk::CNStdIcon set(&graphics_);
  ASSERT_EQ(set.Load("icon.icd", 64, 64, 1), 0);  // one page of 3 x 3 slots
  set.SetUseStamp(1);
  qvk::t_IconImageInfo first{};
  for (int icon = 0; icon < 9; ++icon) ASSERT_TRUE(set.GetIcon(icon == 0 ? &first : nullptr, icon, 0, false));
  // The next frame uses all but icon 0, whose decoding still waits.
  set.SetUseStamp(2);
  for (int icon = 1; icon < 9; ++icon) ASSERT_TRUE(set.GetIcon(nullptr, icon, 0, false));
  qvk::t_IconImageInfo successor{};
  ASSERT_TRUE(set.GetIcon(&successor, 9, 0, false));
  EXPECT_EQ(successor.m_pTexture, first.m_pTexture);
  EXPECT_FLOAT_EQ(successor.m_fLeft, first.m_fLeft);  // the slot of icon 0
  EXPECT_FLOAT_EQ(successor.m_fTop, first.m_fTop);

  set.FlushPendingIcons();
  EXPECT_EQ(Texels(successor), Pattern(9));
  for (int icon = 1; icon < 9; ++icon) {
    qvk::t_IconImageInfo info{};
    ASSERT_TRUE(set.GetIcon(&info, icon, 0, false));
    EXPECT_EQ(Texels(info), Pattern(icon)) << "icon " << icon;
  }
  EXPECT_EQ(set.GetPageCount(), 1);
}

}  // namespace
