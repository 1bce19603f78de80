// The return-home frame: its countdown of minutes and seconds (hours
// dropped), its button that asks once per return-home time and hides the
// frame, and the enable rules of that button.
#include <gtest/gtest.h>

#include "../ui/UiTestWindows.h"
#include "CGWReturnHomeFrame.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "PlayContextFixture.h"

#include <win32.h>

namespace {

TEST(ReturnHomeCountdown, MinutesAndSecondsLeft) {
  struct Case {
    uint32_t start, duration, now;
    const char16_t* text;
  };
  // The time left is duration - (now - start), cut down to whole seconds. In the first case 90000
  // - 25500 = 64500 ms gives 01:04; 3661 s are 61 minutes and 1 second, shown as 01:01. In the
  // last, the unsigned difference is 0x1800 = 6144 ms across the wrap, which leaves 3856 ms.
  const Case cases[] = {
      {1000, 90000, 26500, u"01:04"},          // 64.5 s left
      {0, 3661000, 0, u"01:01"},               // the hour is dropped
      {1000, 90000, 91000, u"00:00"},          // run out
      {1000, 0, 1000, u"00:00"},               // none runs
      {0xFFFFF000u, 10000, 0x00000800u, u"00:03"},  // across the timer's wrap: 6.144 s gone
  };
  for (const Case& c : cases)
    EXPECT_EQ(CGWReturnHomeFrame::CountdownText(c.start, c.duration, c.now), c.text) << c.now;
}

// The frame is the manager's own play window, so the tests reach it through ShowReturnHome as well
// as directly.
class ReturnHome : public zorvtest::PlayContextFixture, public uitest::UiFixture {
 protected:
  void SetUp() override {
    PlayContextFixture::SetUp();
    manager = context->m_pUIManager;
    ASSERT_TRUE(manager->Init(&Ui(), nullptr));
    ASSERT_TRUE(manager->InitPlayMain());
    // The cast is not checked at run time: the window under this id must be a CGWReturnHomeFrame.
    frame = static_cast<CGWReturnHomeFrame*>(manager->GetPlayWindow(kWndReturnHome));
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override {
    manager->ReleasePlayMain();
    Ui().Term();
    PlayContextFixture::TearDown();
  }
  bool Shown() const { return (frame->GetStyle() & GWS_VISIBLE) != 0; }

  CGWUIManager* manager = nullptr;
  CGWReturnHomeFrame* frame = nullptr;
};

TEST_F(ReturnHome, TheButtonAsksOncePerTimeAndHidesTheFrame) {
  CMyCharaDataCl& own = *context->m_pMyCharaData;
  // The pair holds the start and the duration in milliseconds, so a minute is running from now;
  // the flag at 0 means nothing has been asked yet.
  own.m_adwReturnHome[0] = timeGetTime();
  own.m_adwReturnHome[1] = 60000;
  own.m_byReturnHome = 0;
  manager->ShowReturnHome(true);
  ASSERT_TRUE(Shown());
  frame->OnCommand(GWBN_CLICKED, CGWReturnHomeFrame::kReturnButtonId, 0, 0, &frame->ReturnButton());
  EXPECT_EQ(own.m_byReturnHome, 1) << "the request was made";
  EXPECT_FALSE(Shown());
  // A duration of 0 means no time runs, so this click must leave the frame open.
  own.m_adwReturnHome[1] = 0;
  manager->ShowReturnHome(true);
  frame->OnCommand(GWBN_CLICKED, CGWReturnHomeFrame::kReturnButtonId, 0, 0, &frame->ReturnButton());
  EXPECT_TRUE(Shown()) << "without a running time the button does nothing of its own";
}

TEST_F(ReturnHome, TheButtonsEnableRules) {
  // The result is 0 only when enabling changes nothing; disabling gives 1 even when repeated.
  EXPECT_EQ(frame->EnableButton(true), 0) << "enabled and shown already";
  EXPECT_EQ(frame->EnableButton(false), 1);
  EXPECT_NE(frame->ReturnButton().GetStyle() & GWS_DISABLED, 0u);
  EXPECT_EQ(frame->EnableButton(false), 1) << "disabled already";
  frame->EnableButton(true);
  EXPECT_EQ(frame->ReturnButton().GetStyle() & GWS_DISABLED, 0u);
}

}  // namespace
