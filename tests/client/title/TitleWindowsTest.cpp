// The title start frame and the terms windows: their layout, the requests
// their buttons write, and the terms text.
#include "CGWTitleAllFrame.h"
#include "MsgText.h"
#include "TitleScreenFixture.h"
#include "TitleScreenSteps.h"

namespace titletest {
namespace {

class TitleWindowsTest : public TitleScreenFixture {
 protected:
  // No task owns the frames here: they go as the tasks' Term ends them.
  void TearDown() override {
    DestroyTitleFrame(CGWndTtlTitleStartFrame::kCtrlId);
    DestroyTitleFrame(CGWndTtlLicenceFrame::kCtrlId);
    TitleScreenFixture::TearDown();
  }
  std::string RectOf(uint32_t frameId, uint32_t ctrlId) {
    CGWBase* ctrl = FindDeep(ui->FindTopLevelByCtrlID(frameId), ctrlId);
    if (ctrl == nullptr) return "none";
    RECT rc;
    ctrl->GetWindowRect(&rc);
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + " " + std::to_string(rc.right - rc.left) +
           "x" + std::to_string(rc.bottom - rc.top);
  }
  std::u16string TextOf(uint32_t frameId, uint32_t ctrlId) {
    CGWBase* ctrl = FindDeep(ui->FindTopLevelByCtrlID(frameId), ctrlId);
    return ctrl != nullptr ? ctrl->Text() : u"none";
  }
  CGWndTtlLicenceWnd& LicenceWnd() {
    return static_cast<CGWndTtlLicenceFrame*>(ui->FindTopLevelByCtrlID(CGWndTtlLicenceFrame::kCtrlId))
        ->GetLicenceWnd();
  }
  std::vector<std::u16string> TermsLines() {
    std::vector<std::u16string> lines;
    CGWSkinTtlMsgTextListCtrl& list = LicenceWnd().GetTextList();
    for (int i = 0; i < list.GetLineCount(); ++i) lines.push_back(list.GetLine(i).m_strText);
    return lines;
  }
};

TEST_F(TitleWindowsTest, TheFramesAreMadeHiddenWithTheirControlsInPlace) {
  ASSERT_TRUE(CreateTitleFrame(new CGWndTtlTitleStartFrame, CGWndTtlTitleStartFrame::kCtrlId));
  ASSERT_TRUE(CreateTitleFrame(new CGWndTtlLicenceFrame, CGWndTtlLicenceFrame::kCtrlId));
  EXPECT_FALSE(IsShown(CGWndTtlTitleStartFrame::kCtrlId));
  EXPECT_FALSE(IsShown(CGWndTtlLicenceFrame::kCtrlId));
  struct Control {
    uint32_t frame, ctrl;
    const char* rect;
    uint32_t caption;
  };
  const Control controls[] = {
      {36, 101, "327,400 146x32", 1901}, {36, 102, "350,456 100x24", 1902}, {36, 100, "640,564 128x24", 1900},
      {37, 100, "640,564 128x24", 1900}, {37, 103, "150,75 500x450", 1903},
  };
  for (const Control& c : controls) {
    EXPECT_EQ(RectOf(c.frame, c.ctrl), c.rect) << c.frame << "/" << c.ctrl;
    EXPECT_EQ(TextOf(c.frame, c.ctrl), GetMsgText(c.caption)) << c.frame << "/" << c.ctrl;
  }
  EXPECT_EQ(FindDeep(ui->FindTopLevelByCtrlID(36), 101)->GetFontID(), 10u);
  // Inside the terms window: the list fills it between the caption and the
  // buttons, agree at the left, decline at the right, both at the bottom.
  RECT client;
  LicenceWnd().GetClientRect(&client);
  RECT list, agree, decline, window;
  LicenceWnd().GetWindowRect(&window);
  FindDeep(&LicenceWnd(), 104)->GetWindowRect(&list);
  FindDeep(&LicenceWnd(), 105)->GetWindowRect(&agree);
  FindDeep(&LicenceWnd(), 106)->GetWindowRect(&decline);
  const int w = client.right - client.left, h = client.bottom - client.top;
  EXPECT_EQ(list.right - list.left, w - 4);
  EXPECT_EQ(list.bottom - list.top, h - 67);
  EXPECT_EQ(agree.bottom - list.top, h - 21 - 2);
  EXPECT_EQ(decline.left - agree.left, w - 103);
  EXPECT_EQ(agree.right - agree.left, 100);
}

TEST_F(TitleWindowsTest, EachButtonWritesItsTitleRequest) {
  ASSERT_TRUE(CreateTitleFrame(new CGWndTtlTitleStartFrame, CGWndTtlTitleStartFrame::kCtrlId));
  ASSERT_TRUE(CreateTitleFrame(new CGWndTtlLicenceFrame, CGWndTtlLicenceFrame::kCtrlId));
  ShowTitleFrame(CGWndTtlTitleStartFrame::kCtrlId);
  // The start frame's buttons lie in the input window: clicked through the UI's input.
  for (const auto& [button, request] : {std::pair{101u, kTtlReqStart}, std::pair{102u, kTtlReqQuit}}) {
    state->ClearRequest();
    ClickThroughUI(CentreOf(CGWndTtlTitleStartFrame::kCtrlId, button));
    EXPECT_EQ(state->GetRequest(), request) << button;
  }
  // The terms buttons lie below it: their click notifications go to the window.
  for (const auto& [button, request] : {std::pair{105u, kTtlReqAgree}, std::pair{106u, kTtlReqDecline}}) {
    state->ClearRequest();
    EXPECT_EQ(LicenceWnd().OnCommand(GWBN_CLICKED, button, 0, 0, FindDeep(&LicenceWnd(), button)), 1);
    EXPECT_EQ(state->GetRequest(), request) << button;
  }
  // A second write before the task reads it replaces the first.
  LicenceWnd().OnCommand(GWBN_CLICKED, 105, 0, 0, nullptr);
  EXPECT_EQ(state->GetRequest(), kTtlReqAgree);
  // Other notifications are not requests.
  state->ClearRequest();
  LicenceWnd().OnCommand(GWBN_CLICKED, 104, 0, 0, nullptr);
  EXPECT_EQ(state->GetRequest(), 0);
}

TEST_F(TitleWindowsTest, TheTermsListShowsTheFileALineARow) {
  ASSERT_TRUE(CreateTitleFrame(new CGWndTtlLicenceFrame, CGWndTtlLicenceFrame::kCtrlId));
  EXPECT_EQ(TermsLines(), SampleLicenceLines());
  struct Case {
    const char* name;
    std::string bytes;  // nullopt-like: "-" removes the file
    std::vector<std::u16string> lines;
  };
  const Case cases[] = {
      {"empty file", "", {}},
      {"mark only", "\xFF\xFE", {}},
      {"LF and CR line ends",
       BuildLicenceText({}) + std::string("a\0\n\0b\0\r\0c\0", 10),
       {u"a", u"b", u"c"}},
      {"odd last byte", BuildLicenceText({u"x"}) + "y", {u"x"}},
      {"missing", "-", {GetMsgText(1921)}},
  };
  for (const Case& c : cases) {
    if (c.bytes == "-")
      std::filesystem::remove(folder.Path() / "data/resource/licence.uni");
    else
      folder.Write("data/resource/licence.uni", c.bytes);
    LicenceWnd().LoadText();
    EXPECT_EQ(TermsLines(), c.lines) << c.name;
  }
}

}  // namespace
}  // namespace titletest
