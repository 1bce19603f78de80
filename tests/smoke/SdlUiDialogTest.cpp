// A dialog holding one of each stock control, skinned from the test skin
// files, in Zorv_CL's real window on the virtual display: its frame is kept
// in the build tree's artifacts, then a list is scrolled with the real wheel
// and its bar's arrow and a check box is ticked, all through xdotool.
#include "SdlUiFixture.h"
#include "UiSkinSet.h"

#include <Bas_GNStr.h>
#include <CGWBorder.h>
#include <CGWButtonCtrl.h>
#include <CGWCheckBoxCtrl.h>
#include <CGWComboBoxCtrl.h>
#include <CGWEditCtrl.h>
#include <CGWHeaderListCtrl.h>
#include <CGWListBox.h>
#include <CGWMsgTextListCtrl.h>
#include <CGWProgressCtrl.h>
#include <CGWRadioButtonCtrl.h>
#include <CGWScrollBarCtrl.h>
#include <CGWSliderCtrl.h>
#include <CGWStaticText.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNStdFont.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using smoketest::Xdotool;

// The dialog: hears its controls' notifications as "code a".
class Dialog : public CGWBase {
 public:
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override {
    m_notes.push_back(std::to_string(code) + " " + std::to_string(static_cast<int32_t>(a)));
    return CGWBase::OnCommand(code, a, b, c, sender);
  }
  std::vector<std::string> m_notes;
};

class SdlUiDialog : public smoketest::SdlUiFixture {
 protected:
  void SetUp() override {
    SdlUiFixture::SetUp();
    zorvtest::WriteControlSkins(m_folder, "data");
    // The UI's default font, as the start-up makes it.
    qvk::CNFontManager* fonts = g_pGameInterface->m_pFontMan;
    if (fonts->GetFont(7) == nullptr) {
      auto* font = new qvk::CNStdFont(g_pGameInterface->m_pGraphics);
      ASSERT_TRUE(font->Create(qvk::NToString(u"ＭＳ ゴシック").c_str(), SHIFTJIS_CHARSET, 12, 0, nullptr,
                               256, 256, 4, 0xFFFFFF, 0, 0x202020));
      fonts->AddFont(7, qvk::TNref_ptr<qvk::CNFont>(font));
    }
  }
  // Frames until the condition holds, at most about two seconds.
  bool FramesUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 100 && !done(); ++i) Frames(1);
    return done();
  }
  void MoveTo(int x, int y) {
    ASSERT_TRUE(Xdotool("mousemove --sync " + At(x, y)));
    Frames(3);
  }
  // A click of the left button at a client point of the game window.
  void ClickAt(int x, int y) {
    MoveTo(x, y);
    ASSERT_TRUE(Xdotool("mousedown 1"));
    Frames(3);
    ASSERT_TRUE(Xdotool("mouseup 1"));
    Frames(3);
  }
  static POINT Centre(const CGWBase& w, const RECT& client) {
    RECT rc = client;
    w.ClientToScreenRect(&rc);
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }

  Dialog m_dialog;
};

TEST_F(SdlUiDialog, OneOfEachControlDrawnThenAListScrolledAndABoxTicked) {
  // Client area from (108, 56) inside the border; controls in its client coordinates.
  ASSERT_TRUE(m_dialog.Create(&m_ui, u"controls", 100, 40, 600, 520,
                              GWS_OVERLAPPED | GWS_VISIBLE | GWS_BORDER | GWS_SKINBACK, 0, nullptr, nullptr,
                              0, 0, 0));
  m_dialog.SetBackColor(0xFF406080);
  CGWButtonCtrl button;
  ASSERT_TRUE(button.Create(&m_ui, u"ボタン", 20, 20, 100, 24, GWS_VISIBLE, 0, &m_dialog, nullptr, 11, 0, 0));
  CGWButtonCtrl pieces;
  ASSERT_TRUE(pieces.Create(&m_ui, u"三つ", 130, 20, 100, 24, GWS_VISIBLE, GWBS_EX_OWNSKIN, &m_dialog,
                            nullptr, 12, 0, 0));
  ASSERT_TRUE(pieces.SetSkin("ui/button3.bcv"));
  CGWCheckBoxCtrl check;
  ASSERT_TRUE(check.Create(&m_ui, u"チェック", 20, 60, 160, 20, GWS_VISIBLE, GWCHS_EX_AUTOCHECK, &m_dialog,
                           nullptr, 13, 0, 0));
  CGWCheckBoxCtrl push;
  ASSERT_TRUE(push.Create(&m_ui, u"押す", 200, 60, 100, 24, GWS_VISIBLE,
                          GWCHS_EX_PUSHLIKE | GWCHS_EX_AUTOCHECK, &m_dialog, nullptr, 14, 0, 0));
  push.SetCheck(1);
  CGWRadioButtonCtrl radio;
  ASSERT_TRUE(radio.Create(&m_ui, u"ラジオ", 320, 60, 120, 20, GWS_VISIBLE, 0, &m_dialog, nullptr, 15, 0, 0));
  radio.SetCheck(1);
  CGWSliderCtrl slider;
  ASSERT_TRUE(slider.Create(&m_ui, nullptr, 20, 100, 200, 20, GWS_VISIBLE, 0, &m_dialog, nullptr, 16, 0, 0));
  slider.SetRange(0, 100);
  slider.SetTickStep(10);
  slider.SetValue(30);
  CGWProgressCtrl progress;
  ASSERT_TRUE(
      progress.Create(&m_ui, nullptr, 240, 100, 200, 12, GWS_VISIBLE, 0, &m_dialog, nullptr, 17, 0, 0));
  progress.SetRange(0, 100);
  progress.SetPos(60);
  CGWComboBoxCtrl combo;
  ASSERT_TRUE(combo.Create(&m_ui, nullptr, 20, 140, 160, 20, GWS_VISIBLE, GWCBS_EX_DROPDOWN, &m_dialog,
                           nullptr, 18, 0, 0));
  for (const char16_t* entry : {u"一番", u"二番", u"三番"}) combo.m_Popup.AddString(entry);
  combo.m_Popup.SetCurSel(0);
  CGWEditCtrl edit;
  ASSERT_TRUE(edit.Create(&m_ui, nullptr, 200, 140, 160, 20, GWS_VISIBLE, 0, &m_dialog, nullptr, 19, 0, 0));
  edit.SetBackColor(0xFFFFFFFF);
  CGWStaticText label;
  ASSERT_TRUE(
      label.Create(&m_ui, u"ラベル", 380, 140, 100, 20, GWS_VISIBLE, 0, &m_dialog, nullptr, 20, 0, 0));
  CGWListBox list;
  ASSERT_TRUE(list.Create(&m_ui, nullptr, 20, 180, 200, 160, GWS_VISIBLE | GWS_VSCROLL, GWS_EX_KEYSCROLL,
                          &m_dialog, nullptr, 21, 0, 0));
  for (int i = 0; i < 200; ++i)
    list.InsertString(-1, (u"行 " + qvk::NToWString(std::to_string(i).c_str())).c_str(), 0, 0);
  CGWHeaderListCtrl header;
  ASSERT_TRUE(header.Create(&m_ui, nullptr, 240, 180, 320, 160, GWS_VISIBLE | GWS_VSCROLL, 0, &m_dialog,
                            nullptr, 22, 0, 0));
  CGWHeaderColumn column;
  column.m_dwFlags = GWHC_FLAG_TITLE;
  column.m_nWidth = 140;
  column.m_nHeaderHeight = 20;
  column.m_strTitle = u"名前";
  header.InsertColumn(0, column);
  column.m_strTitle = u"数";
  column.m_dwAlign = GWHC_ALIGN_RIGHT;
  header.InsertColumn(1, column);
  for (int i = 0; i < 50; ++i) {
    const int row = header.InsertCheckRow(-1, i % 2 == 0, true);
    header.SetCellText(row, 1, qvk::NToWString(std::to_string(i * 7).c_str()).c_str());
  }
  CGWMsgTextListCtrl text;
  ASSERT_TRUE(text.Create(&m_ui, nullptr, 20, 360, 400, 100, GWS_VISIBLE, GWMS_EX_AUTOVSCROLL, &m_dialog,
                          nullptr, 23, 0, 0));
  text.SetWordWrap(true);
  for (int i = 0; i < 30; ++i) text.AddColorLine(u"お知らせの行です。長い行は折り返します。", 0xFF102040);
  CGWBorder border;
  ASSERT_TRUE(
      border.Create(&m_ui, nullptr, 440, 360, 120, 100, GWS_VISIBLE, 0, &m_dialog, nullptr, 24, 0, 0));
  m_ui.GetImageSrc()->LoadAll();
  Frames(20);
  SaveFrame("ui_dialog.png");

  // The wheel over the list's rows, then its bar's lower arrow.
  CGWScrollBarCtrl* bar = list.GetScrollBarCtrl(GW_SB_VERT);
  ASSERT_NE(bar, nullptr);
  RECT rc;
  list.GetWindowRect(&rc);
  MoveTo(rc.left + 40, rc.top + 40);
  for (int notch = 1; notch <= 3; ++notch) {
    // One notch a frame: turns that meet in one frame move the list once.
    ASSERT_TRUE(Xdotool("click 5"));
    EXPECT_TRUE(FramesUntil([&] { return list.GetTopIndex() == notch; })) << list.GetTopIndex();
  }
  const POINT arrow = Centre(*bar, bar->ArrowLastRect());
  ClickAt(arrow.x, arrow.y);
  EXPECT_EQ(list.GetTopIndex(), 4);
  EXPECT_EQ(list.GetScrollPos(GW_SB_VERT), 4);

  // A click on the check box's caption ticks it and tells the dialog.
  check.GetWindowRect(&rc);
  ClickAt(rc.left + 30, (rc.top + rc.bottom) / 2);
  EXPECT_EQ(check.GetCheck(), 1);
  EXPECT_NE(std::find(m_dialog.m_notes.begin(), m_dialog.m_notes.end(), "4 13"), m_dialog.m_notes.end());
  Frames(5);
  SaveFrame("ui_dialog_used.png");
  m_ui.Term();
}

}  // namespace
