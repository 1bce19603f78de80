// The emote palette of the play screen: the tabs list the motions and the
// balloons the server made usable, a double click plays the motion or runs
// the balloon's command as typed, and a drop where no window takes the icon
// changes nothing.
#include "../ui/UiTestWindows.h"
#include "ChatActors.h"

#include "CGWEmotePaletteFrame.h"
#include "CGWPlayWindows.h"
#include "CGWUISystem.h"
#include "EmoteList.h"

#include <string>
#include <vector>

namespace {

using questiontest::kOwnFloor;
using questiontest::kOwnId;

class EmotePaletteTest : public questiontest::QuestionFixture, public uitest::UiFixture {
 protected:
  EmotePaletteTest() : QuestionFixture({}) {}
  void SetUp() override {
    QuestionFixture::SetUp();
    ASSERT_TRUE(game->m_pUIManager->Init(&Ui(), nullptr));
    ASSERT_TRUE(game->m_pUIManager->InitPlayMain());
    BuildEmoteList();
    palette = dynamic_cast<CGWEmotePaletteFrame*>(game->m_pUIManager->GetPlayWindow(kWndEmotePalette));
    ASSERT_NE(palette, nullptr);
    chattest::AddActor(game, kOwnId, u"旅人", true);
  }
  void TearDown() override {
    BuildEmoteList();
    game->m_pUIManager->ReleasePlayMain();
    Ui().Term();
    QuestionFixture::TearDown();
  }
  // The commands of the view's items, in order.
  std::vector<std::u16string> Shown() const {
    std::vector<std::u16string> commands;
    for (int i = 0; i < palette->View().GetItemCount(); ++i)
      commands.push_back(GetEmoteListEntry(int32_t(palette->View().GetItem(i)->data[0]))->strCommand);
    return commands;
  }
  int IndexOf(const std::u16string& command) const {
    const std::vector<std::u16string> shown = Shown();
    for (size_t i = 0; i < shown.size(); ++i)
      if (shown[i] == command) return int(i);
    return -1;
  }
  void SelectTab(int tab) { palette->OnCommand(GWTCN_CLICK, uintptr_t(tab), 0, 0, &palette->Tabs()); }
  void DoubleClick(int item) {
    RECT cell;
    palette->View().GetItemRect(&cell, item);
    POINT pt{cell.left + 18, cell.top + 18};
    palette->OnCommand(GWIVN_DBLCLK, 1, 0, reinterpret_cast<uintptr_t>(&pt), &palette->View());
  }

  CGWEmotePaletteFrame* palette = nullptr;
};

TEST_F(EmotePaletteTest, TabsListMotionsAndUsableBalloons) {
  palette->Fill(CGWEmotePaletteFrame::kTabMotion);
  EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"/wave", u"/bow", u"/why", u"/glad", u"/love", u"/sit",
                                                  u"/sleep", u"/eat", u"/fighting"}));
  SelectTab(1);
  EXPECT_EQ(palette->Tabs().GetCurTab(), 1);
  EXPECT_NE(IndexOf(u"/!"), -1);
  EXPECT_EQ(IndexOf(u"/circle"), -1) << "not granted yet";
  EXPECT_EQ(IndexOf(u"/shock"), -1) << "not in the palette";
  const t_EmoteEntry* pCircle = nullptr;
  for (int32_t i = 0; i < GetEmoteListCount(); ++i)
    if (GetEmoteListEntry(i)->strCommand == u"/circle") pCircle = GetEmoteListEntry(i);
  ASSERT_NE(pCircle, nullptr);
  MarkEmoteListEntry(pCircle->dwNumber);
  palette->RefreshBalloons();
  EXPECT_NE(IndexOf(u"/circle"), -1) << "granted by the server";
  // The refresh lists every usable balloon, listed in the palette or not.
  EXPECT_NE(IndexOf(u"/shock"), -1);
  SelectTab(1);  // the same tab: nothing changes
  EXPECT_NE(IndexOf(u"/shock"), -1);
  SelectTab(0);
  EXPECT_EQ(IndexOf(u"/circle"), -1);
  EXPECT_EQ(IndexOf(u"/wave"), 0);
}

TEST_F(EmotePaletteTest, DoubleClickPlaysTheMotionOrRunsTheBalloonAsTyped) {
  palette->Fill(CGWEmotePaletteFrame::kTabMotion);
  DoubleClick(IndexOf(u"/wave"));
  const auto motions = Sent(73);
  ASSERT_EQ(motions.size(), 1u);
  EXPECT_EQ(U64At(motions[0], 12), kOwnId);
  EXPECT_EQ(U32At(motions[0], 20), kOwnFloor);
  EXPECT_EQ(U32At(motions[0], 24), 1u);
  EXPECT_EQ(motions[0][28], 0xFF) << "no argument";

  SelectTab(1);
  DoubleClick(IndexOf(u"/sweat"));
  EXPECT_EQ(hooks.m_Commands, std::vector<std::u16string>{u"/sweat"});
  palette->OnCommand(GWIVN_DBLCLK, 2, 0, 0, &palette->View());  // not the left button
  EXPECT_EQ(hooks.m_Commands.size(), 1u);
}

TEST_F(EmotePaletteTest, MovesAreRefusedAndADropOnNothingChangesNothing) {
  palette->Fill(CGWEmotePaletteFrame::kTabMotion);
  const std::vector<std::u16string> before = Shown();  // the mouse stands on no shortcut bar
  EXPECT_EQ(palette->OnCommand(GWIVN_MOVE, 0, 2, 0, &palette->View()), GW_RESULT_FAIL);
  palette->OnCommand(GWIVN_DROP, 0, 0, 0, &palette->View());
  EXPECT_EQ(Shown(), before);
  EXPECT_TRUE(Sent(89).empty());
}

}  // namespace
