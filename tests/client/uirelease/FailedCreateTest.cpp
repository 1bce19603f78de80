// A window whose creation fails after it has made a child, joined the
// update list and taken the focus: the failed window and its child leave the
// UI system, so deleting the window leaves nothing the next frame reads.
#include <gtest/gtest.h>

#include "../ui/UiTestWindows.h"

#include <algorithm>
#include <memory>

namespace {

// A window that counts its update calls.
class CountingWindow : public CGWBase {
 public:
  int OnUpdate() override {
    ++m_nUpdates;
    return CGWBase::OnUpdate();
  }
  int m_nUpdates = 0;
};

// A frame whose creation fails after its child window is made.
class HalfMadeFrame : public CountingWindow {
 public:
  int OnCreate(const CGWCreateParams* params) override {
    if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
    EnableUpdate(true);
    if (!m_Child.Create(GetUISystem(), u"child", 4, 4, 40, 20, GWS_CHILD | GWS_VISIBLE, 0, this, this, 0, 0, 0))
      return GW_RESULT_FAIL;
    m_Child.EnableUpdate(true);
    GetUISystem()->SetFocus(&m_Child);
    return GW_RESULT_FAIL;
  }
  CountingWindow m_Child;
};

class FailedCreate : public uitest::UiFixture, public ::testing::Test {};

TEST_F(FailedCreate, TheHalfMadeWindowAndItsChildLeaveTheUiSystem) {
  CountingWindow survivor;
  ASSERT_TRUE(survivor.Create(&Ui(), u"survivor", 300, 300, 60, 40, GWS_VISIBLE, 0, nullptr, nullptr, 9, 0, 0));
  survivor.EnableUpdate(true);
  const std::vector<CGWBase*> before = TopLevels();

  auto frame = std::make_unique<HalfMadeFrame>();
  EXPECT_FALSE(frame->Create(&Ui(), u"frame", 10, 10, 200, 100, GWS_VISIBLE, 0, nullptr, nullptr, 7, 0, 0));
  EXPECT_FALSE(CGWBase::IsCreated(frame.get()));
  EXPECT_FALSE(CGWBase::IsCreated(&frame->m_Child)) << "the child goes with its failed parent";
  EXPECT_FALSE(frame->IsInUpdateList());
  EXPECT_FALSE(frame->m_Child.IsInUpdateList());
  EXPECT_NE(Ui().GetFocus(), &frame->m_Child);
  EXPECT_EQ(TopLevels(), before);
  EXPECT_EQ(Ui().FindTopLevelByCtrlID(7), nullptr);

  frame.reset();
  for (int i = 0; i < 3; ++i) Ui().UpdateWindows();
  EXPECT_EQ(survivor.m_nUpdates, 3) << "the windows that stay are still updated";

  // The failed window's control id is free for the next window.
  CountingWindow again;
  ASSERT_TRUE(again.Create(&Ui(), u"again", 10, 10, 200, 100, GWS_VISIBLE, 0, nullptr, nullptr, 7, 0, 0));
  EXPECT_EQ(Ui().FindTopLevelByCtrlID(7), &again);
  again.DestroyWindow();
  survivor.DestroyWindow();
}

}  // namespace
