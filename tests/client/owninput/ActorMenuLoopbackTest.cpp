// The player menu end to end with the loopback game server: a check click on
// another character sends 198, the server answers 199 with the commands it
// allows, and the menu beside the character lists exactly those.
#include <gtest/gtest.h>

#include "CGameContextCl.h"
#include "OwnInputFixture.h"
#include "Ui/CGWMenuItem.h"
#include "Ui/CGWMenuItemList.h"
#include "Ui/CGWPopupMenu.h"
#include "Ui/CGWUIManager.h"
#include "Ui/CGWUISystem.h"
#include "loopback/ActorCheckAnswer.h"

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint64_t kOther = 0x200;
constexpr POINT kOtherCell{14, 20};

class ActorMenuLoopback : public owninput::OwnInputFixture {
 protected:
  void SetUp() override {
    for (uint32_t n : {7304u, 7305u, 7311u, 7312u, 7313u})
      messages.push_back({n, u"m" + std::u16string(1, u'0' + n % 10)});
    OwnInputFixture::SetUp();
    servers.m_Game.m_dwActorMenuMask = loopback::kActorMenuMask;
    ASSERT_TRUE(game->m_pUIManager->Init(game->m_pUISystem, game->m_pAnimCursor));
    UseGamePlayHooks();
    ASSERT_NE(MakeActor(kOther, 1, kOtherCell, false, u"アリス"), nullptr);
  }
  const CGWPopupMenu* ShownMenu() const {
    const CGWPopupMenu* popup = game->m_pUISystem->GetPopupMenu();
    return popup != nullptr && (popup->GetStyle() & GWS_VISIBLE) != 0 && popup->GetItemList() != nullptr
               ? popup
               : nullptr;
  }
};

TEST_F(ActorMenuLoopback, TheServersAnswerOpensTheMenuOfTheAllowedCommands) {
  ClickAt(ScreenOfCell(kOtherCell), 1);
  ASSERT_EQ(Sent(198).size(), 1u);
  for (int i = 0; i < 200 && ShownMenu() == nullptr; ++i) Frame();
  ASSERT_NE(ShownMenu(), nullptr) << "no answer to the check";
  std::vector<uint32_t> commands;
  for (const CGWMenuItem* item : ShownMenu()->GetItemList()->Items()) commands.push_back(item->m_dwID);
  // Whisper, party invitation, friend registration, character information, cancel.
  EXPECT_EQ(commands, (std::vector<uint32_t>{20004, 20005, 20011, 20012, 20000}));
  EXPECT_EQ(game->m_pUIManager->m_uMenuActorId, kOther);
  EXPECT_EQ(game->m_pUIManager->m_uMenuActorValue, loopback::kActorMenuValue);
}

}  // namespace
