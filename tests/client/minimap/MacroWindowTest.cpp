// The macro windows: the page label's bounded formatting, paging through macros 1 to 100, the editor's refusal of
// a second "/skill" line, opening a missing macro as a new one, saving, and
// the slot menu's copy, paste and delete.
#include <gtest/gtest.h>

#include "../ui/UiTestWindows.h"
#include "CGWMacroEditFrame.h"
#include "CGWMacroFrame.h"
#include "CGWPlayWindows.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "CMacroDataCl.h"
#include "CMacroStateCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "PlayContextFixture.h"
#include "SWPrintf32.h"

namespace {

// The last of the 32 units is kept for the terminator. The result counts the characters actually
// stored, not the length the full text would need, so a cut text returns 31.
TEST(MacroPageLabel, ThirtyTwoUnitsHoldThirtyOneCharacters) {
  char16_t buffer[32];
  EXPECT_EQ(SWPrintf32(buffer, u"%d", 10), 2);
  EXPECT_EQ(std::u16string(buffer), u"10");
  const std::u16string fits(31, u'a'), longer(40, u'b');
  EXPECT_EQ(SWPrintf32(buffer, u"%s", fits.c_str()), 31);
  EXPECT_EQ(std::u16string(buffer), fits);
  // 32 characters is the shortest text that no longer fits, one over the limit; 40 is well past
  // it.
  for (const std::u16string& text : {std::u16string(32, u'b'), longer}) {
    EXPECT_EQ(SWPrintf32(buffer, u"%s", text.c_str()), 31) << text.size();
    EXPECT_EQ(std::u16string(buffer), std::u16string(31, u'b')) << "cut and ended at the last unit";
  }
}

TEST(MacroEditRepeat, SkillMayBeginOneLineOnly) {
  struct Case {
    std::u16string lines[5];
    bool repeated;
  };
  const Case cases[] = {
      {{u"/skill a", u"hello", u"", u"", u""}, false},
      {{u"/skill a", u"/SKILL b", u"", u"", u""}, true},
      {{u"/skill", u"", u"", u"", u"/Skill x"}, true},
      {{u" /skill a", u"/skill b", u"", u"", u""}, false},
      {{u"/skil", u"/skil", u"", u"", u""}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(CGWMacroEditFrame::FindRepeatedCommand(c.lines), c.repeated);
}

class MacroWindows : public zorvtest::PlayContextFixture, public uitest::UiFixture {
 protected:
  void SetUp() override {
    // The context must exist before its UI manager can be taken from it, and the play windows are
    // looked up only after Init and InitPlayMain have succeeded. The test keeps plain pointers to
    // them and deletes none.
    PlayContextFixture::SetUp();
    manager = context->m_pUIManager;
    ASSERT_TRUE(manager->Init(&Ui(), nullptr));
    ASSERT_TRUE(manager->InitPlayMain());
    frame = static_cast<CGWMacroFrame*>(manager->GetPlayWindow(kWndMacro));
    edit = static_cast<CGWMacroEditFrame*>(manager->GetPlayWindow(kWndMacroEdit));
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(edit, nullptr);
    macros = GetMyCharaManagers()->m_pMacros.get();
    ASSERT_NE(macros, nullptr);
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the play windows go while the UI system still runs, and the context
    // that holds the manager goes last.
    manager->ReleasePlayMain();
    Ui().Term();
    PlayContextFixture::TearDown();
  }
  CGWUIManager* manager = nullptr;
  CGWMacroFrame* frame = nullptr;
  CGWMacroEditFrame* edit = nullptr;
  CMacroDataCl* macros = nullptr;
};

// Pages count from 0 and hold ten slots, so a slot shows macro page * 10 + slot + 1: page 9, slot
// 9 gives 100. The label is the page plus one. Stepping back from page 0 wraps to 9, and stepping
// on from 9 wraps to 0.
TEST_F(MacroWindows, PagesWrapBothWays) {
  CGWMacroWnd& page = frame->Page();
  EXPECT_EQ(page.Slot(0).Number(), 1u);
  page.OnCommand(GWBN_CLICKED, CGWMacroWnd::kPrevId, 0, 0, nullptr);
  EXPECT_EQ(page.Page(), 9);
  EXPECT_EQ(page.Slot(0).Number(), 91u);
  EXPECT_EQ(page.Slot(9).Number(), 100u);
  EXPECT_EQ(page.Label(), u"10");
  page.OnCommand(GWBN_CLICKED, CGWMacroWnd::kNextId, 0, 0, nullptr);
  EXPECT_EQ(page.Slot(0).Number(), 1u);
  EXPECT_EQ(page.Label(), u"1");
  // Unlike the two buttons, SetPage does not wrap: 10 leaves the page as it was.
  page.SetPage(10);
  EXPECT_EQ(page.Page(), 0) << "pages outside 0..9 are ignored";
}

TEST_F(MacroWindows, SavingStoresTheMacroAndASecondSkillLineRefuses) {
  // Macro 7 has not been stored yet, so the editor starts from a new macro. That is where the
  // title checked below comes from, as the test never types one.
  manager->ShowMacroEditFrm(7);
  EXPECT_TRUE(edit->IsWindowVisible(false));
  EXPECT_EQ(edit->Number(), 7u);
  edit->SetLineText(0, u"/skill 1");
  edit->SetLineText(1, u"/Skill 2");
  // The repeat check works on five lines, 0 to 4, so index 5 is one past the last and must do no
  // harm.
  edit->SetLineText(5, u"ignored");
  edit->OnCommand(GWBN_CLICKED, CGWMacroEditFrame::kOkId, 0, 0, nullptr);
  EXPECT_EQ(macros->Find(7), nullptr);
  EXPECT_TRUE(edit->IsWindowVisible(false));
  edit->SetLineText(1, u"hello");
  edit->OnCommand(GWBN_CLICKED, CGWMacroEditFrame::kOkId, 0, 0, nullptr);
  const t_MacroData* saved = macros->Find(7);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->m_Title, u"マクロ7");
  EXPECT_EQ(saved->m_aLines[0], u"/skill 1");
  EXPECT_EQ(saved->m_aLines[1], u"hello");
  EXPECT_EQ(saved->m_dwIconGroup, kMacroIconGroup);
  EXPECT_FALSE(edit->IsWindowVisible(false));
}

TEST_F(MacroWindows, CancelStoresNothing) {
  manager->ShowMacroEditFrm(3);
  edit->SetLineText(0, u"x");
  edit->OnCommand(GWBN_CLICKED, CGWMacroEditFrame::kCancelId, 0, 0, nullptr);
  EXPECT_EQ(macros->Find(3), nullptr);
  EXPECT_FALSE(edit->IsWindowVisible(false));
}

TEST_F(MacroWindows, CopyOfAnEmptySlotPastesItsDefaultAndDeleteMakesDefault) {
  CGWMacroWnd& page = frame->Page();
  ASSERT_EQ(context->m_pMacroState != nullptr, true);
  // Empties the copy first, so that the paste below really meets the case of nothing copied.
  context->m_pMacroState->ClearCopy();
  page.Slot(1).RunMenu(CGWMacroOneWnd::kMenuPaste);
  EXPECT_EQ(macros->Find(2), nullptr) << "nothing copied yet";
  // On page 0, slot n is macro n + 1, so this copies macro 1, which was never stored, and pastes
  // it into macro 5. The pasted data takes the number of its target, 5, but keeps the title of its
  // source, 1.
  page.Slot(0).RunMenu(CGWMacroOneWnd::kMenuCopy);
  page.Slot(4).RunMenu(CGWMacroOneWnd::kMenuPaste);
  const t_MacroData* pasted = macros->Find(5);
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(pasted->m_dwNumber, 5u);
  t_MacroData expected;
  CMacroDataCl::InitNewMacro(expected, 1);
  EXPECT_EQ(pasted->m_Title, expected.m_Title) << "the default macro of the copied number";
  // Delete does not remove the entry: Find(5) still returns a macro, now holding the default for
  // number 5 in place of the one pasted from number 1.
  page.Slot(4).RunMenu(CGWMacroOneWnd::kMenuDelete);
  t_MacroData fresh;
  CMacroDataCl::InitNewMacro(fresh, 5);
  ASSERT_NE(macros->Find(5), nullptr);
  EXPECT_EQ(macros->Find(5)->m_Title, fresh.m_Title);
}

}  // namespace
