// The macro windows in the running field against the loopback game server:
// a saved macro goes to the server (90) and comes back with the next
// session; a macro dragged onto a shortcut bar slot is put there (91), one
// let go elsewhere is not; deck techniques and emotes dropped onto the
// editor's lines fill them without a request; and the server's skill deck
// takes techniques as wide as they are, hands them to the bar and lets
// them go.
#include "../playin/PlayInFixture.h"

#include "CActorCl.h"
#include "CGWEmotePaletteFrame.h"
#include "CGWMacroEditFrame.h"
#include "CGWMacroFrame.h"
#include "CGWScutFrame.h"
#include "CGWSkillDeck.h"
#include "CGWTechFrame.h"
#include "CGWUIManager.h"
#include "CMacroDataCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CScutDataCl.h"
#include "CTechListCl.h"
#include "CUIRequestCl.h"
#include "EmoteList.h"
#include "GsRecvCommon.h"
#include "ItemMarkIcons.h"
#include "loopback/SampleTechniques.h"

#include <Net_LeBytes.h>
#include <layer/headless_input.h>

namespace {

using playintest::PlayInTest;

// Lowest byte first, as on the wire: 0x10005 becomes 05 00 01 00.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
  std::vector<uint8_t> out;
  for (uint32_t w : words)
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(w >> (8 * i)));
  return out;
}

// Writes in place, two bytes a unit, low byte first, and adds no closing zero. The vector must
// already be long enough, and the zeros around the text come from how it was filled.
void PutWide(std::vector<uint8_t>& m, size_t at, const std::u16string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    m[at + 2 * i] = uint8_t(text[i]);
    m[at + 2 * i + 1] = uint8_t(text[i] >> 8);
  }
}

// In screen coordinates, the ones PointAt and the drop targets work with.
POINT Centre(const CGWBase& w) {
  RECT rc;
  w.GetWindowRect(&rc);
  return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

// Client and loopback servers run in one process, so a test can compare the bytes sent with the
// servers' own values and then wait for the answer to change the client's data. The servers
// outlive a client session, which is what lets a saved macro come back after a second Enter().
class MacroServerTest : public PlayInTest {
 protected:
  void SetUp() override {
    PlayInTest::SetUp();
    // The server's data must be in place before Enter(), because the floor connect sends lists,
    // deck and shortcuts once. The second technique is two slots wide, the first lies in deck slot
    // 0.
    servers.m_Game.m_OwnLists = loopback::SampleTechniqueRecords();
    servers.m_Game.m_Shortcuts.m_bAnswer = true;
    servers.m_Game.m_MacroStore.m_bAnswer = true;
    servers.m_Game.m_Deck.m_bAnswer = true;
    servers.m_Game.m_Deck.m_Widths[loopback::kSampleBattleTech2] = 2;
    servers.m_Game.m_Deck.m_Deck[0] = loopback::kSampleBattleTech1;
    ASSERT_NO_FATAL_FAILURE(Enter());
  }
  // Runs once for each session. The windows belong to the session's interface, so their pointers
  // are fetched again here, and those from before a CloseWithServers() must not be used.
  void Enter() {
    EnterField();
    macros = static_cast<CGWMacroFrame*>(Ui().GetPlayWindow(kWndMacro));
    edit = static_cast<CGWMacroEditFrame*>(Ui().GetPlayWindow(kWndMacroEdit));
    bar = dynamic_cast<CGWScutFrame*>(Ui().GetPlayWindow(kWndScut));
    ASSERT_NE(macros, nullptr);
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(bar, nullptr);
    bar->ShowWindow(1);
    macros->ShowWindow(1);
    PumpFrame();
  }
  CGWUIManager& Ui() { return *Context()->m_pUIManager; }
  // A missing line gives "?" instead of a null access, so the comparison in the test fails with a
  // readable text. The line boxes have consecutive ids from kFirstLineId on.
  std::u16string LineText(int k) {
    auto* box = dynamic_cast<CGWEditCtrl*>(edit->FindChildByCtrlID(CGWMacroEditFrame::kFirstLineId + uint32_t(k)));
    return box != nullptr ? box->CGWTextEditBox::GetText() : u"?";
  }
  CMyCharaManagerSetCl& Own() { return *Context()->m_pMyCharaData->m_pManagerSet; }
  CUIRequestCl& Requests() { return *Context()->m_pUIRequest; }
  // Waits until the request object is free again. The deck test does this after each request, so
  // that the next one starts from the state the answer left. False means it stayed busy up to the
  // limit.
  bool Answered() {
    return Until([&] { return !Requests().IsBusy(); }, 300);
  }
  POINT BarSlot(int slot) {
    RECT rc;
    // The item's rectangle is relative to the slot view and is converted before the centre is
    // taken.
    bar->SlotView().GetItemRect(&rc, slot);
    bar->SlotView().ClientToScreenRect(&rc);
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
  void Button(bool down, POINT at) {
    // Two inputs for one click: the state of the mouse device and the message to the window. Both
    // are set before the frame runs, so it sees them agree.
    layer::headless::DeviceMouseButton(0, down);
    layer::headless::MouseButton(window_, 0, down, at.x, at.y);
    PumpFrame();
  }
  // Presses the page's slot, moves to the point and lets go there.
  void DragSlot(int slot, POINT to) {
    // The pointer goes to the slot before the press and to the target before the release, since
    // the drop goes by where the pointer is.
    const POINT from = Centre(macros->Page().Slot(slot));
    PointAt(from.x, from.y);
    Button(true, from);
    PointAt(to.x, to.y);
    Button(false, to);
  }
  // Own floor and own id as the requests carry them.
  std::vector<uint8_t> OwnIds() const {
    // Twelve bytes: the floor, then the 64-bit id as low and high word, which in this order equals
    // the id written as one number, lowest byte first.
    return Words({servers.m_Game.m_dwFloorId, uint32_t(playintest::kCharaId), uint32_t(playintest::kCharaId >> 32)});
  }

  CGWMacroFrame* macros = nullptr;
  CGWMacroEditFrame* edit = nullptr;
  CGWScutFrame* bar = nullptr;
};

TEST_F(MacroServerTest, ASavedMacroGoesToTheServerAndComesBackWithTheNextSession) {
  // Macro 7 isn't stored yet, so the editor gives it the title マクロ7, which the message below must
  // carry.
  Ui().ShowMacroEditFrm(7);
  edit->SetLineText(0, u"/wait 2");
  edit->SetLineText(2, u"こんにちは");
  edit->OnCommand(GWBN_CLICKED, CGWMacroEditFrame::kOkId, 0, 0, nullptr);
  const std::vector<uint8_t> sent = OnlyGameMessage(90, 716);
  ASSERT_EQ(sent.size(), 716u);
  // From the own ids on: macro 7, icon group 16 entry 0, not new, value 0,
  // the title in 16 units, then five lines of 64 units each.
  std::vector<uint8_t> want(700, 0);
  const std::vector<uint8_t> head = OwnIds();
  std::copy(head.begin(), head.end(), want.begin());
  const std::vector<uint8_t> number = Words({7, 16});
  std::copy(number.begin(), number.end(), want.begin() + 12);
  PutWide(want, 44 - 16, u"マクロ7");
  PutWide(want, 76 - 16, u"/wait 2");
  PutWide(want, 76 + 2 * 128 - 16, u"こんにちは");
  EXPECT_EQ(std::vector<uint8_t>(sent.begin() + 16, sent.end()), want);
  ASSERT_TRUE(Answered()) << "the server answers the save (103)";

  // This ends the client's session but keeps the loopback server with its macro store. The macro
  // found after Enter() can therefore only come from the server's records.
  ASSERT_EQ(CloseWithServers(), 0);
  ASSERT_NO_FATAL_FAILURE(Enter());
  const t_MacroData* back = FindMacroData(7);
  ASSERT_NE(back, nullptr) << "the floor connect brings the stored macro (182-186)";
  EXPECT_EQ(back->m_Title, u"マクロ7");
  EXPECT_EQ(back->m_aLines[0], u"/wait 2");
  EXPECT_EQ(back->m_aLines[1], u"");
  EXPECT_EQ(back->m_aLines[2], u"こんにちは");
  EXPECT_EQ(back->m_dwIconGroup, 16u);
  EXPECT_EQ(back->m_shIconNumber, 0);
}

TEST_F(MacroServerTest, AMacroDraggedOntoABarSlotIsPutThereAndOneLetGoElsewhereIsNot) {
  // Page 1 makes the slot key 0x10005, so the page shows up in the message; on page 0 it would be
  // indistinguishable from a bare slot number.
  bar->SetPage(1);
  PumpFrame();
  // The steps of DragSlot written out, so that the drag can be looked at between press and
  // release.
  const POINT from = Centre(macros->Page().Slot(2));
  PointAt(from.x, from.y);
  Button(true, from);
  CGWMacroOneWnd& slot = macros->Page().Slot(2);
  ASSERT_TRUE(slot.IsDragging());
  ASSERT_NE(slot.DragImage(), nullptr);
  EXPECT_EQ(slot.DragImage()->m_strKind, "DragMacro");
  EXPECT_EQ(slot.DragImage()->m_dwIconId, GetCategoryIconIndex(16, 0)) << "macro 3 does not exist: the base icon";
  EXPECT_EQ(slot.DragImage()->m_dwOverlayId, 0u) << "no badge over the base macro icon";
  const POINT to = BarSlot(5);
  PointAt(to.x, to.y);
  EXPECT_EQ(slot.PressState(), 2) << "pressed with the pointer outside";
  Button(false, to);
  EXPECT_FALSE(slot.IsDragging());
  EXPECT_EQ(slot.DragImage(), nullptr);

  const std::vector<uint8_t> sent = OnlyGameMessage(91, 48);
  ASSERT_EQ(sent.size(), 48u);
  std::vector<uint8_t> want = OwnIds();
  // Macro 3, from the macro window, no further source, onto the bar (0x200), page 1 slot 5 as 1 *
  // 0x10000 + 5.
  const std::vector<uint8_t> drop = Words({3, 0x10000, 0xFFFFFFFF, 0x200, 0x10005});
  want.insert(want.end(), drop.begin(), drop.end());
  EXPECT_EQ(std::vector<uint8_t>(sent.begin() + 16, sent.end()), want)
      << "macro 3 from the macro window onto page 1 slot 5 of the bar";
  // The drop itself only sends the request. The client's bar changes when the server's answer
  // arrives, so the entry is waited for.
  ASSERT_TRUE(Until([&] { return Own().m_pShortcuts->Find(1, 5) != nullptr; }, 300));
  EXPECT_EQ(Own().m_pShortcuts->Find(1, 5)->m_dwKind, uint32_t(t_ScutEntry::kMacro));
  EXPECT_EQ(Own().m_pShortcuts->Find(1, 5)->m_dwMacroNumber, 3u);

  // Let go over the field, and inside its own slot: no request either way.
  DragSlot(4, POINT{300, 300});
  DragSlot(4, Centre(macros->Page().Slot(4)));
  // Ten more frames give a request sent by mistake time to show up. The one message 91 still
  // counted is that of the first drop.
  for (int i = 0; i < 10; ++i) PumpFrame();
  EXPECT_EQ(GameMessages(91).size(), 1u);
}

TEST_F(MacroServerTest, DeckTechniquesAndEmotesDroppedOnTheEditorFillTheLineUnderThePointer) {
  auto* tech = dynamic_cast<CGWTechFrame*>(Ui().GetPlayWindow(kWndTech));
  auto* emotes = dynamic_cast<CGWEmotePaletteFrame*>(Ui().GetPlayWindow(kWndEmotePalette));
  ASSERT_NE(tech, nullptr);
  ASSERT_NE(emotes, nullptr);
  ASSERT_NE(Own().m_pSkillDeck->Find(0, 0), nullptr) << "the floor connect brings the deck (73-75)";
  Ui().ShowMacroEditFrm(4);
  PumpFrame();
  const POINT line1 = Centre(*edit->FindChildByCtrlID(CGWMacroEditFrame::kFirstLineId + 1));
  PointAt(line1.x, line1.y);
  uint32_t action = 0;
  // Both results start with values that differ from the expected ones, so a call that succeeded
  // without writing them would be caught.
  int32_t line = -1;
  ASSERT_EQ(Ui().GetSkillDeckDropTarget(&line1, kWndSkillDeck), int32_t(kWndMacroEdit));
  ASSERT_TRUE(Ui().GetSkillDeckDropAction(kWndSkillDeck, kWndMacroEdit, &line1, &action, &line));
  EXPECT_EQ(action, 0x100000u);
  EXPECT_EQ(line, 1);

  CGWSkillDeck& deck = tech->Deck();
  deck.OnCommand(GWIVN_DROP, 0, 0, 0, &deck.SlotView());
  const t_TechRecord* known = GsOwnActor()->m_pTechs->Find(loopback::kSampleBattleTech1);
  ASSERT_NE(known, nullptr);
  // The text is built from the technique's name in the own actor's list, not from its number.
  EXPECT_EQ(LineText(1), u"/skill [" + known->m_Name + u"]");

  const POINT line3 = Centre(*edit->FindChildByCtrlID(CGWMacroEditFrame::kFirstLineId + 3));
  PointAt(line3.x, line3.y);
  emotes->Fill(CGWEmotePaletteFrame::kTabMotion);
  ASSERT_GT(emotes->View().GetItemCount(), 0);
  // An item of the palette holds the number of its emote entry in data[0], and the line receives
  // that entry's command text.
  const t_EmoteEntry* entry = GetEmoteListEntry(int32_t(emotes->View().GetItem(0)->data[0]));
  ASSERT_NE(entry, nullptr);
  emotes->DropItem(0);
  EXPECT_EQ(LineText(3), entry->strCommand);

  // The frames give a stray request time to leave before the message lists are checked.
  for (int i = 0; i < 10; ++i) PumpFrame();
  for (uint16_t type : {89, 99, 101}) EXPECT_TRUE(GameMessages(type).empty()) << "nothing sent: " << type;

  // The point is the same one that worked above, so only hiding the editor can make the call fail.
  Ui().ShowMacroEditFrm(0);
  EXPECT_FALSE(Ui().GetSkillDeckDropAction(kWndSkillDeck, kWndMacroEdit, &line1, &action, &line))
      << "a hidden editor has no line";
}

TEST_F(MacroServerTest, TheServerDeckTakesTechniquesAsWideAsTheyAreHandsThemToTheBarAndLetsThemGo) {
  // This is the client's own copy of the deck, which follows the server's answers. The checks
  // below therefore come after Answered() and read through this one reference.
  const CScutDataCl& deck = *Own().m_pSkillDeck;
  EXPECT_EQ(deck.m_dwCounter, 6u) << "six open slots";
  // The same words as in message 87: technique, source, 0, the deck as target, slot. From slot 2
  // on, a width of two covers 2 and 3.
  ASSERT_TRUE(Requests().SendTechSet({loopback::kSampleBattleTech2, 0x400, 0, 0x20000, 2}));
  ASSERT_TRUE(Answered());
  ASSERT_NE(deck.Find(0, 2), nullptr);
  ASSERT_NE(deck.Find(0, 3), nullptr) << "a technique two slots wide fills two";
  EXPECT_EQ(deck.Find(0, 3)->m_dwTechId, loopback::kSampleBattleTech2);

  // Slot 3 is the second half of the wide technique. Before, the deck holds the first technique in
  // 0 and the second in 2 and 3; afterwards only slot 3 is filled, with the first technique.
  ASSERT_TRUE(Requests().SendTechSet({loopback::kSampleBattleTech1, 0x400, 0, 0x20000, 3}));
  ASSERT_TRUE(Answered());
  EXPECT_EQ(deck.Find(0, 0), nullptr) << "the technique left its old slot";
  EXPECT_EQ(deck.Find(0, 2), nullptr) << "the wide technique under it left whole";
  ASSERT_NE(deck.Find(0, 3), nullptr);
  EXPECT_EQ(deck.Find(0, 3)->m_dwTechId, loopback::kSampleBattleTech1);

  // Deck page 0 slot 3 onto the bar. The key 0x20006 is page 2, slot 6, where Find(2, 6) looks.
  ASSERT_TRUE(Requests().SendSkillDeckSet(0, 3, 0x200, 0x20006));
  ASSERT_TRUE(Answered());
  const t_ScutEntry* onBar = Own().m_pShortcuts->Find(2, 6);
  ASSERT_NE(onBar, nullptr);
  EXPECT_EQ(onBar->m_dwKind, uint32_t(t_ScutEntry::kTech));
  EXPECT_EQ(onBar->m_dwTechId, loopback::kSampleBattleTech1);

  ASSERT_TRUE(Requests().SendSkillDeckMove(0, 3, 0));
  ASSERT_TRUE(Answered()) << "a deck use is answered";

  // The technique in slot 3 was the last one on the deck, so the count has to drop to 0.
  ASSERT_TRUE(Requests().SendSkillDeckClear(0, 3));
  ASSERT_TRUE(Answered());
  EXPECT_EQ(deck.Find(0, 3), nullptr);
  EXPECT_EQ(deck.Count(), 0u);

  // The six open slots are 0 to 5, and from 5 a width of two would need slot 6. The request is
  // still answered, so the client becomes free again, but nothing is placed, not even the half
  // that would fit.
  ASSERT_TRUE(Requests().SendTechSet({loopback::kSampleBattleTech2, 0x400, 0, 0x20000, 5}));
  ASSERT_TRUE(Answered());
  EXPECT_EQ(deck.Count(), 0u) << "two slots from the last open one do not fit";
}

}  // namespace
