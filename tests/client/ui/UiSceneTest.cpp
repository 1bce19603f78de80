// A whole frame of the UI on the software device: a bordered frame window with
// its caption, caption text, close box and background, a Japanese static text
// in it and a tooltip above it. Every pixel is checked against a picture
// painted from the drawing rules, with the UI image list's pieces in the test
// set's colours; text boxes are left out and checked by coverage.
#include "UiSceneFixture.h"
#include "UiTextureSet.h"

#include <CGWStaticText.h>
#include <CGWToolTipCtrl.h>
#include <CGWToolTipInfo.h>

namespace {

using zorvtest::UiImageColour;

constexpr uint32_t kClientColour = 0xFF204060, kLabelBack = 0xFF406080, kLabelText = 0xFFFFFF00;
constexpr uint32_t kTipBack = 0xFFF0F080, kTipText = 0xFF1C1C1C, kOutline = 0xFF000000;

class TipFrame : public CGWBase {
 public:
  int OnToolTip(int event, uint32_t, CGWBase*) override {
    if (event == CGWUISystem::kToolTipShow) {
      CGWToolTipInfo info;
      info.m_strText = u"ヒント";
      GetUISystem()->ShowToolTip(&info);
    }
    return 1;
  }
};

class UiScene : public uitest::UiSceneFixture {
 protected:
  // The tooltip shown for the frame with the hover at pt, past its delay.
  void ShowTip(POINT pt) {
    Ui().SetToolTipState(&m_Frame, &pt, CGWUISystem::kToolTipShow);
    layer::AdvanceTestClock(251);
    Ui().UpdateWindows();
    ASSERT_TRUE(Ui().GetToolTipCtrl()->IsShown());
  }
  // The tooltip box of one line of n full-width characters: fill, outline, text left out.
  void PaintTip(const RECT& box, int n) {
    m_Expected.Paint(box, kTipBack);
    m_Expected.Paint({box.left, box.top, box.right, box.top + 1}, kOutline);
    m_Expected.Paint({box.left, box.bottom - 1, box.right, box.bottom}, kOutline);
    m_Expected.Paint({box.left, box.top, box.left + 1, box.bottom}, kOutline);
    m_Expected.Paint({box.right - 1, box.top, box.right, box.bottom}, kOutline);
    m_TipText = {box.left + 3, box.top + 3, box.left + 3 + n * kGlyph, box.top + 3 + kGlyph};
    m_Expected.Ignore(m_TipText);
  }

  TipFrame m_Frame;
  CGWStaticText m_Label;
  FramePicture m_Expected{kBackground};
  RECT m_TipText{};
};

TEST_F(UiScene, FrameWindowWithCaptionCloseBoxJapaneseLabelAndTooltip) {
  ASSERT_TRUE(m_Frame.Create(&Ui(), u"テスト窓", 100, 100, 400, 300,
                             GWS_OVERLAPPED | GWS_VISIBLE | GWS_CAPTION | GWS_CLOSEBOX | GWS_BORDER |
                                 GWS_SKINBACK | GWS_TOOLTIPHOVER,
                             0, nullptr, nullptr, 0, 0, 0));
  m_Frame.SetBackColor(kClientColour);
  ASSERT_TRUE(m_Label.Create(&Ui(), u"日本語の文字", 20, 20, 200, 40, GWS_CHILD | GWS_VISIBLE, GWS_EX_ST_LEFT,
                             &m_Frame, nullptr, 0, 0, 0));
  m_Label.m_dwBackColor = kLabelBack;
  m_Label.SetTextColor(kLabelText);
  Ui().ActivateWindow(&m_Frame);
  ShowTip({300, 200});

  // Border 8, caption 23: the client area starts 8 in and 8 + 23 down.
  m_Expected.Paint({108, 131, 492, 392}, kClientColour);
  // The label 20, 20 into the client area, its one line from its top-left corner.
  m_Expected.Paint({128, 151, 328, 191}, kLabelBack);
  const RECT labelText{128, 151, 128 + 6 * kGlyph, 151 + kGlyph};
  m_Expected.Ignore(labelText);
  // Edges: under a caption the top row (17-19) sits a caption height down and the sides start below it.
  const std::pair<uint32_t, RECT> edges[] = {
      {17, {100, 123, 108, 131}}, {18, {108, 123, 492, 131}}, {19, {492, 123, 500, 131}},
      {10, {100, 131, 108, 392}}, {11, {492, 131, 500, 392}}, {12, {100, 392, 108, 400}},
      {13, {108, 392, 492, 400}}, {14, {492, 392, 500, 400}}};
  for (const auto& [id, rc] : edges) m_Expected.Paint(rc, UiImageColour(id));
  // The active caption bar, caption height + 1 high; the close box 20 from the right, 4 down.
  m_Expected.Paint({100, 100, 116, 124}, UiImageColour(88));
  m_Expected.Paint({116, 100, 484, 124}, UiImageColour(89));
  m_Expected.Paint({484, 100, 500, 124}, UiImageColour(90));
  m_Expected.Paint({480, 104, 496, 120}, UiImageColour(24));
  // Caption text 6, 6 into the caption part.
  const RECT captionText{106, 106, 106 + 4 * kGlyph, 106 + kGlyph};
  m_Expected.Ignore(captionText);
  // The tooltip box: the widest line + 5 by the line heights + 5, 24 below the hover point.
  PaintTip({300, 224, 300 + 3 * kGlyph + 5, 224 + kGlyph + 5}, 3);

  const std::vector<uint32_t> frame = DrawUi();
  m_Expected.Expect(frame);
  ExpectText(frame, m_Expected, labelText, kLabelText, 6);
  ExpectText(frame, m_Expected, captionText, 0xFFFFFFFF, 4);
  ExpectText(frame, m_Expected, m_TipText, kTipText, 3);
}

TEST_F(UiScene, TooltipNearTheBottomRightCornerGoesAboveAndLeftOfThePoint) {
  ASSERT_TRUE(m_Frame.Create(&Ui(), u"", 600, 400, 200, 200, GWS_OVERLAPPED | GWS_VISIBLE | GWS_TOOLTIPHOVER,
                             0, nullptr, nullptr, 0, 0, 0));
  ShowTip({790, 590});
  const int w = 3 * kGlyph + 5, h = kGlyph + 5;
  PaintTip({790 - w, 590 - h, 790, 590}, 3);
  const std::vector<uint32_t> frame = DrawUi();
  m_Expected.Expect(frame);
  ExpectText(frame, m_Expected, m_TipText, kTipText, 3);
  // Expired tooltips are not drawn.
  layer::AdvanceTestClock(2000);
  Ui().UpdateWindows();
  EXPECT_EQ(Ui().GetToolTipState(), CGWUISystem::kToolTipExpire);
  FramePicture(kBackground).Expect(DrawUi());
}

}  // namespace
