// A click on several characters at once: the actor choice menu lists them
// by name beside the first one, and a choice makes the chosen character the
// target, or asks the server to check the own one.
#include <gtest/gtest.h>

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "OwnInputFixture.h"
#include "Ui/CGWMenuItem.h"
#include "Ui/CGWMenuItemList.h"
#include "Ui/CGWPopupMenu.h"
#include "Ui/CGWUIManager.h"
#include "Ui/CGWUISystem.h"

#include <Net_LeBytes.h>

#include <map>
#include <string>

namespace {

using owninput::OwnInputFixture;

constexpr POINT kCrowd{14, 20};

class OwnPickMenu : public OwnInputFixture {
 protected:
  void SetUp() override {
    OwnInputFixture::SetUp();
    ASSERT_TRUE(game->m_pUIManager->Init(game->m_pUISystem, game->m_pAnimCursor));
    MakeActor(0x200, 1, kCrowd, false, u"アリス");
    MakeActor(0x300, 1, kCrowd, false, u"ボブ");
    MakeActor(0x400, 1, kCrowd, false, u"");  // nameless: listed by nobody
    CActorCl* hidden = MakeActor(0x500, 1, kCrowd, false, u"カゲ");
    hidden->m_dwServerFlags |= 0x8;
  }
  // The open menu's entries: name -> item.
  std::map<std::u16string, const CGWMenuItem*> Entries() const {
    std::map<std::u16string, const CGWMenuItem*> entries;
    const CGWPopupMenu* popup = game->m_pUISystem->GetPopupMenu();
    if (popup == nullptr || popup->GetItemList() == nullptr) return entries;
    for (const CGWMenuItem* item : popup->GetItemList()->Items()) entries[item->m_szText] = item;
    return entries;
  }
  void Choose(const CGWMenuItem& item) {
    CGWBase* desktop = game->m_pUISystem->GetDesktop();
    desktop->PostNotify(desktop, GWPMN_CHOSEN, item.m_dwID, item.m_dwWord, item.m_dwFlags,
                        game->m_pUISystem->GetPopupMenu());
  }
};

TEST_F(OwnPickMenu, ACheckClickOnSeveralCharactersListsThemAndAChoiceTargetsOne) {
  ClickAt(ScreenOfCell(kCrowd), 1);
  EXPECT_TRUE(Sent(198).empty()) << "no check of any one of them";
  auto entries = Entries();
  ASSERT_EQ(2u, entries.size()) << "the nameless and the hidden one are left out";
  ASSERT_EQ(1u, entries.count(u"ボブ"));
  const CGWMenuItem& bob = *entries[u"ボブ"];
  EXPECT_EQ(0x300u, bob.m_dwWord);
  EXPECT_EQ(0u, bob.m_dwWord2);
  EXPECT_EQ(0x400u, bob.m_dwFlags & 0x40Fu) << "not checked: not the own character";
  EXPECT_GE(bob.m_dwID, CGWUIManager::kPickFirst);
  // Beside the first character listed: the crowd's screen point + (16, -64).
  const POINT at = ScreenOfCell(kCrowd);
  const RECT& rc = game->m_pUISystem->GetPopupMenu()->WindowRect();
  EXPECT_EQ(at.x + 16, rc.left);
  EXPECT_EQ(at.y - 64, rc.top);

  Choose(bob);
  const auto targets = Sent(78);
  ASSERT_EQ(1u, targets.size());
  EXPECT_EQ(0x300u, qvk::NGetLE64(targets[0].data() + 36));
}

TEST_F(OwnPickMenu, AWalkClickOnSeveralCharactersListsThemToo) {
  ClickAt(ScreenOfCell(kCrowd));
  EXPECT_EQ(2u, Entries().size());
  EXPECT_TRUE(Sent(198).empty());
}

// The own character chosen (as the menu lists it among others) is checked,
// unless a move request is under way.
TEST_F(OwnPickMenu, ChoosingTheOwnCharacterChecksIt) {
  own->SetName(u"ジブン");
  game->m_pUIManager->OpenActorPickMenu({own, manager->Find(0x200)});
  auto entries = Entries();
  ASSERT_EQ(2u, entries.size());
  const CGWMenuItem* self = nullptr;
  for (const auto& [name, item] : entries)
    if (item->m_dwWord == static_cast<uint32_t>(kOwn)) self = item;
  ASSERT_NE(nullptr, self);
  EXPECT_NE(0u, self->m_dwFlags & GWMF_CHECKED);
  Choose(*self);
  const auto checks = Sent(198);
  ASSERT_EQ(1u, checks.size());
  EXPECT_EQ(kOwn, qvk::NGetLE64(checks[0].data() + 24));
  EXPECT_TRUE(Sent(78).empty());
}

}  // namespace
