// A dialog of toolkit controls in Zorv_CL's real window on the virtual display,
// used with the real mouse and keyboard (xdotool): a button clicked, text typed
// into an edit and its last character taken back with BackSpace, a combo box
// opened and an entry chosen. The frame with the list open is saved to the
// build tree's artifacts.
#include "SdlUiFixture.h"

#include <Bas_GNStr.h>
#include <CGWButtonCtrl.h>
#include <CGWComboBoxCtrl.h>
#include <CGWEditCtrl.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNStdFont.h>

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

class SdlUiControls : public smoketest::SdlUiFixture {
 protected:
  // A click of the left button at a client point of the game window.
  void ClickAt(int x, int y) {
    ASSERT_TRUE(Xdotool("mousemove --sync " + At(x, y)));
    Frames(3);
    ASSERT_TRUE(Xdotool("mousedown 1"));
    Frames(3);
    ASSERT_TRUE(Xdotool("mouseup 1"));
    Frames(3);
  }
  bool Noted(const std::string& note) const {
    return std::find(m_dialog.m_notes.begin(), m_dialog.m_notes.end(), note) != m_dialog.m_notes.end();
  }

  Dialog m_dialog;
};

TEST_F(SdlUiControls, AButtonAnEditAndAComboBoxUsedWithTheRealMouseAndKeyboard) {
  // The UI's default font, as the start-up makes it.
  qvk::CNFontManager* fonts = g_pGameInterface->m_pFontMan;
  if (fonts->GetFont(7) == nullptr) {
    auto* font = new qvk::CNStdFont(g_pGameInterface->m_pGraphics);
    ASSERT_TRUE(font->Create(qvk::NToString(u"ＭＳ ゴシック").c_str(), SHIFTJIS_CHARSET, 12, 0, nullptr, 256,
                             256, 4, 0xFFFFFF, 0, 0x202020));
    fonts->AddFont(7, qvk::TNref_ptr<qvk::CNFont>(font));
  }
  // Client area from (200, 150); controls in its client coordinates.
  ASSERT_TRUE(m_dialog.Create(&m_ui, u"controls", 200, 150, 320, 240,
                              GWS_OVERLAPPED | GWS_VISIBLE | GWS_BORDER | GWS_SKINBACK, 0, nullptr, nullptr,
                              0, 0, 0));
  m_dialog.SetBackColor(0xFF406080);
  CGWButtonCtrl button;
  ASSERT_TRUE(button.Create(&m_ui, u"OK", 20, 20, 80, 24, GWS_VISIBLE, 0, &m_dialog, nullptr, 11, 0, 0));
  CGWEditCtrl edit;
  ASSERT_TRUE(edit.Create(&m_ui, nullptr, 20, 60, 200, 20, GWS_VISIBLE, 0, &m_dialog, nullptr, 12, 0, 0));
  edit.SetBackColor(0xFFFFFFFF);
  CGWComboBoxCtrl combo;
  ASSERT_TRUE(combo.Create(&m_ui, nullptr, 20, 100, 160, 20, GWS_VISIBLE, GWCBS_EX_DROPDOWN, &m_dialog,
                           nullptr, 13, 0, 0));
  for (const char16_t* entry : {u"first", u"second", u"third"}) combo.m_Popup.AddString(entry);
  combo.m_Popup.SetCurSel(0);
  m_ui.GetImageSrc()->LoadAll();
  Frames(10);

  RECT rc;
  button.GetWindowRect(&rc);
  ClickAt((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  EXPECT_TRUE(Noted("4 11"));

  edit.GetWindowRect(&rc);
  ClickAt(rc.left + 10, (rc.top + rc.bottom) / 2);
  EXPECT_EQ(m_ui.GetFocus(), &edit);
  EXPECT_TRUE(edit.IsEditing());
  ASSERT_TRUE(Xdotool("type --delay 30 'abc'"));
  Frames(10);
  EXPECT_EQ(std::u16string(edit.CGWTextEditBox::GetText()), u"abc");
  ASSERT_TRUE(Xdotool("key BackSpace"));
  Frames(10);
  EXPECT_EQ(std::u16string(edit.CGWTextEditBox::GetText()), u"ab") << "BackSpace deletes before the caret";

  combo.GetWindowRect(&rc);
  ClickAt(rc.left + 20, (rc.top + rc.bottom) / 2);
  ASSERT_TRUE(combo.m_Popup.IsOpen());
  SaveFrame("ui_controls.png");
  // The second entry's row of the open list.
  const RECT& list = combo.m_Popup.WindowRect();
  const int rowHeight = (list.bottom - list.top - 8) / 3;
  ClickAt(list.left + 30, list.top + rowHeight + rowHeight / 2);
  EXPECT_EQ(combo.m_Popup.GetCurSel(), 1);
  EXPECT_FALSE(combo.m_Popup.IsOpen());
  EXPECT_TRUE(Noted("46 1"));
  m_ui.Term();
}

}  // namespace
