// The web-page buttons: the address is the message-table text of 2100 plus
// the page's index, any index outside 0 to 8 takes 2100, and it reaches the
// desktop's opener as one argument once the system's hyperlink navigation
// has refused it; each failure is logged. Every full-screen title frame's
// button 100 opens its screen's page.
#include "CGWTitleAllFrame.h"
#include "CGWndTtlCharaSelFrame.h"
#include "CGWndTtlLoginFrame.h"
#include "CGWndTtlWorldSelFrame.h"
#include "TitleScreenFixture.h"
#include "WebPage.h"

#include "FakeOpener.h"
#include "ScratchLog.h"

namespace titletest {
namespace {

class WebPageTest : public TitleScreenFixture {
 protected:
  void SetUp() override {
    for (uint32_t n = 2100; n <= 2108; ++n)
      extraMessages.push_back({n, u"https://pages.test/" + std::u16string(1, char16_t(u'0' + (n - 2100)))});
    TitleScreenFixture::SetUp();
  }
};

TEST_F(WebPageTest, EachIndexOpensItsAddressAndOthersTheFirst) {
  const struct {
    int32_t index;
    const char* address;
  } cases[] = {{0, "https://pages.test/0"},
               {4, "https://pages.test/4"},
               {8, "https://pages.test/8"},
               {9, "https://pages.test/0"},
               {-1, "https://pages.test/0"}};
  for (const auto& c : cases) {
    zorvtest::FakeOpener opener(true);
    OpenWebPage(c.index);
    EXPECT_EQ(opener.Arguments(), std::string(c.address) + "\n") << c.index;
  }
}

TEST_F(WebPageTest, EachFailureOnTheWayIsLogged) {
  ScratchLog log(folder);
  {
    zorvtest::FakeOpener opener(false);
    OpenWebPage(3);
  }
  const std::string text = log.Text();
  EXPECT_NE(text.find("ブラウザーを開けませんでした(2)。result = 80004001"), std::string::npos) << text;
  EXPECT_NE(text.find("ブラウザーを開けませんでした(1)。0000001f"), std::string::npos) << text;
}

TEST_F(WebPageTest, TheWebButtonOfEachTitleFrameOpensItsScreensPage) {
  const struct {
    CGWBase* frame;
    uint32_t id;
    const char* address;
  } cases[] = {{new CGWndTtlTitleStartFrame, CGWndTtlTitleStartFrame::kCtrlId, "https://pages.test/0"},
               {new CGWndTtlLicenceFrame, CGWndTtlLicenceFrame::kCtrlId, "https://pages.test/1"},
               {new CGWndTtlWorldSelFrame(nullptr), CGWndTtlWorldSelFrame::kCtrlId, "https://pages.test/2"},
               {new CGWndTtlLoginFrame, CGWndTtlLoginFrame::kCtrlId, "https://pages.test/3"},
               {new CGWndTtlCharaSelFrame, CGWndTtlCharaSelFrame::kCtrlId, "https://pages.test/4"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(c.frame->Create(ui, nullptr, 0, 0, 800, 600, GWS_OVERLAPPED | GWS_VISIBLE, 0, nullptr,
                                nullptr, c.id, 0, 0));
    zorvtest::FakeOpener opener(true);
    ClickThroughUI(CentreOf(c.id, kTtlWebButton));
    EXPECT_EQ(opener.Arguments(), std::string(c.address) + "\n") << c.id;
    c.frame->DestroyWindow();
    delete c.frame;
  }
}

}  // namespace
}  // namespace titletest
