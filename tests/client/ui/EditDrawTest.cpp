// The edit control drawn on the software device: its text in pieces, the
// selected characters in their own colour over the selection band, a shown
// completion between the text before and after the caret.
#include "CGWEditCtrl.h"
#include "CellFont.h"
#include "UiImageFixture.h"
#include "UiTestWindows.h"

#include <Sys_CNTextComplement.h>
#include <layer/headless.h>

namespace {

constexpr uint32_t kBackground = 0xFF000000;

class EditDraw : public UiImageFixture, public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiImageFixture::SetUp();
    m_Interface->m_pFontMan = m_fonts.m_Game.m_pFontMan;  // the drawing interface lends the cell font
    // The text area is (112, 112)-(308, 128).
    ASSERT_TRUE(
        m_edit.Create(&Ui(), nullptr, 110, 110, 200, 20, GWS_VISIBLE, 0, Desktop(), nullptr, 4, 0, 0));
  }
  void TearDown() override {
    Ui().Term();
    m_Interface->m_pFontMan = nullptr;
    UiImageFixture::TearDown();
  }
  std::vector<uint32_t> Draw() {
    m_fonts.m_pFont->m_drawn.clear();
    m_fonts.m_pFont->m_colors.clear();
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    device_->BeginScene();
    Ui().Draw(&graphics_, 0);
    device_->EndScene();
    return Frame();
  }
  static uint32_t At(const std::vector<uint32_t>& frame, int x, int y) {
    return frame[size_t(y) * 800 + x] & 0xFFFFFF;
  }

  uitest::CellFontGame m_fonts;
  CGWEditCtrl m_edit;
};

TEST_F(EditDraw, SelectedCharactersAreDrawnInTheirOwnColourOverTheBand) {
  m_edit.SetEditText(u"abcdef");
  m_edit.SetSel(2, 4);
  Ui().SetFocus(&m_edit);
  const std::vector<uint32_t> frame = Draw();
  EXPECT_EQ(m_fonts.m_pFont->m_drawn, (std::vector<std::string>{"112,112 ab", "128,112 cd", "144,112 ef"}));
  EXPECT_EQ(m_fonts.m_pFont->m_colors, (std::vector<uint32_t>{0xFF000000, 0xFFFFFFFF, 0xFF000000}));
  // The band runs from one pixel left of "c" (127) to the end of "d" (144), a font height high.
  EXPECT_NE(At(frame, 127, 115), 0u);
  EXPECT_NE(At(frame, 143, 127), 0u);
  EXPECT_EQ(At(frame, 126, 115), 0u);
  EXPECT_EQ(At(frame, 144, 115), 0u);
  EXPECT_EQ(At(frame, 130, 128), 0u);
  // Without the focus the band goes; the characters keep their colours.
  Ui().SetFocus(nullptr);
  const std::vector<uint32_t> unfocused = Draw();
  EXPECT_EQ(m_fonts.m_pFont->m_colors, (std::vector<uint32_t>{0xFF000000, 0xFFFFFFFF, 0xFF000000}));
  EXPECT_EQ(At(unfocused, 130, 115), 0u);
}

TEST_F(EditDraw, ACompletionIsDrawnAtTheCaret) {
  auto complement = qvk::TNref_ptr<qvk::CNTextComplement>(new qvk::CNTextComplement);
  complement->AddWord(u"hello", 0);
  m_edit.SetComplement(complement);
  m_edit.SetEditText(u"he!");
  m_edit.SetSel(2, 2);  // the caret after "he"
  Ui().SetFocus(&m_edit);
  layer::headless::Key(window_, VK_CONTROL, true);  // Ctrl+Space asks for a completion
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  m_edit.OnChar(u' ', 1, 0);
  layer::headless::Key(window_, VK_CONTROL, false);
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  ASSERT_EQ(m_edit.GetCompletion(), u"llo");
  Draw();
  EXPECT_EQ(m_fonts.m_pFont->m_drawn, (std::vector<std::string>{"112,112 he", "128,112 llo", "152,112 !"}));
  EXPECT_EQ(std::u16string(m_edit.CGWTextEditBox::GetText()), u"he!");
}

}  // namespace
