// The player menu: a check click on another character asks the server, whose
// answer (199) opens a menu of the commands it allows beside the character;
// a choice runs the command on that character and ends the menu. A command
// allowed alone runs at once, and in battle no menu opens.
#include <gtest/gtest.h>

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "OwnInputFixture.h"
#include "RecvPlayerAnswers.h"
#include "Social/CPartyManagerCl.h"
#include "Ui/CGWMenuItem.h"
#include "Ui/CGWMenuItemList.h"
#include "Ui/CGWPopupMenu.h"
#include "Ui/CGWUIManager.h"
#include "Ui/CGWUISystem.h"
#include "net/WireBytes.h"

#include <Net_LeBytes.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using owninput::OwnInputFixture;

constexpr uint64_t kOther = 0x200;
constexpr POINT kOtherCell{14, 20};
// An opaque number the client has to carry along: it arrives in the answer 199 or through
// OpenActorMenu, and must come back unchanged at offset 12 of each player action 200.
constexpr uint32_t kMenuValue = 0x55AA;

// Each menu text is its message number.
std::vector<zorvtest::Sms2Message> MenuTexts() {
  std::vector<zorvtest::Sms2Message> texts;
  // The text is "m" and the last two digits of the number, so 7304 gives m04 and 7311 gives m11. A
  // wrong text in a menu entry therefore shows which message was looked up. 7309 gets no text.
  for (uint32_t n = 7300; n <= 7317; ++n)
    if (n != 7309) texts.push_back({n, std::u16string(u"m") + static_cast<char16_t>(u'0' + n % 100 / 10) +
                                           static_cast<char16_t>(u'0' + n % 10)});
  return texts;
}

// Tests open the menu in two ways: Answer feeds a built 199 through the receive handler, while
// Open calls the UI manager directly and needs no check click before it. Choose then plays the
// popup's part, and the outcome is read from the messages sent and from m_uMenuActorId, which is 0
// when no menu is pending.
class ActorMenu : public OwnInputFixture {
 protected:
  void SetUp() override {
    // Filled before the base SetUp, so that the texts are already there while it runs.
    messages = MenuTexts();
    OwnInputFixture::SetUp();
    ASSERT_TRUE(game->m_pUIManager->Init(game->m_pUISystem, game->m_pAnimCursor));
    UseGamePlayHooks();
    other = MakeActor(kOther, 1, kOtherCell, false, u"アリス");
    ASSERT_NE(other, nullptr);
  }
  // The server's answer to a check of kOther: kind 4 (the menu) with the mask.
  static std::vector<uint8_t> MenuAnswer(uint32_t mask, uint32_t kind = 4) {
    // The head takes 12 bytes and the fields after it 45, which makes the 57 given as the length.
    // The mask and the menu value follow the 12 zero bytes; a field added or resized here has to
    // change that length too.
    return nettest::WireBytes()
        .Head(0, 199, 57, 0)
        .U32(kind)
        .U64(kOwn)
        .U32(kFloor)
        .U64(kOther)
        .Zeros(12)
        .U32(mask)
        .U32(kMenuValue)
        .U8(0)
        .bytes;
  }
  void Answer(uint32_t mask) {
    const auto answer = MenuAnswer(mask);
    RecvActorCheckRes(answer.data(), answer.size());
  }
  const CGWPopupMenu* ShownMenu() const {
    const CGWPopupMenu* popup = game->m_pUISystem->GetPopupMenu();
    // The popup object can exist while hidden, so the visible bit decides and not the pointer
    // alone.
    return popup != nullptr && (popup->GetStyle() & GWS_VISIBLE) != 0 ? popup : nullptr;
  }
  // The open menu's entries: {command, text}.
  std::vector<std::pair<uint32_t, std::u16string>> Entries() const {
    // Comes back empty when no menu is shown. The flags of each entry are checked on the way, so a
    // wrong flag fails the test that called this even if commands and texts match.
    std::vector<std::pair<uint32_t, std::u16string>> entries;
    const CGWPopupMenu* popup = ShownMenu();
    if (popup == nullptr || popup->GetItemList() == nullptr) return entries;
    for (const CGWMenuItem* item : popup->GetItemList()->Items()) {
      EXPECT_EQ(0x400u, item->m_dwFlags);
      entries.emplace_back(item->m_dwID, item->m_szText);
    }
    return entries;
  }
  // A choice as the popup gives it to the desktop.
  void Choose(uint32_t command) {
    CGWBase* desktop = game->m_pUISystem->GetDesktop();
    // Works without an open menu as well, which lets a test send a choice that has to be ignored.
    desktop->PostNotify(desktop, GWPMN_CHOSEN, command, 0, 0, game->m_pUISystem->GetPopupMenu());
  }
  void Open(uint32_t mask) { game->m_pUIManager->OpenActorMenu(kOther, mask, kMenuValue); }
  // Sets both walk fields. WalkHeld is true while either remains, so expecting false from it
  // demands that a command clears both.
  void HoldWalk() {
    data->m_dwWalkClick = 1;
    data->m_byWalkHeld = 1;
  }
  bool WalkHeld() const { return data->m_dwWalkClick != 0 || data->m_byWalkHeld != 0; }
  CGWUIManager& Ui() const { return *game->m_pUIManager; }

  // Not owned here: the manager deletes the actor, so a test that removes it also resets this
  // pointer.
  CActorCl* other = nullptr;
};

TEST_F(ActorMenu, TheCheckAnswerListsTheAllowedCommandsBesideThePlayerAndAChoiceActs) {
  ClickAt(ScreenOfCell(kOtherCell), 1);
  ASSERT_EQ(1u, Sent(198).size());
  // Four bits are set but only three stand for commands. 0x200000 adds no entry, and cancel
  // (20000) is listed although no bit asks for it, which again makes four entries.
  Answer(0x1 | 0x40 | 0x2000 | 0x200000);  // action 1, whisper, friend, an unknown bit
  using Entry = std::pair<uint32_t, std::u16string>;
  EXPECT_EQ((std::vector<Entry>{{20001, u"m00"}, {20004, u"m04"}, {20011, u"m11"}, {20000, u"m13"}}), Entries())
      << "in table order, cancel last";
  EXPECT_EQ(kOther, Ui().m_uMenuActorId);
  EXPECT_TRUE(data->m_ActorCheckReq.GetPtr() == nullptr) << "the check is over";
  // Beside the player: its screen point + (16, -64).
  const POINT at = ScreenOfCell(kOtherCell);
  ASSERT_NE(nullptr, ShownMenu());
  EXPECT_EQ(at.x + 16, ShownMenu()->WindowRect().left);
  EXPECT_EQ(at.y - 64, ShownMenu()->WindowRect().top);

  HoldWalk();
  Choose(20001);
  const auto actions = Sent(200);
  ASSERT_EQ(1u, actions.size());
  // The 12-byte head and 32 bytes of fields make 44. Command 20001 travels as action 1 at offset
  // 36, after the target's uid at 28.
  const std::vector<uint8_t> expected = nettest::WireBytes()
                                            .Head(0, 200, 44)
                                            .U32(kMenuValue)
                                            .U64(kOwn)
                                            .U32(kFloor)
                                            .U64(kOther)
                                            .U32(1)
                                            .U32(0)
                                            .bytes;
  EXPECT_EQ(expected, actions[0]);
  EXPECT_EQ(0u, Ui().m_uMenuActorId) << "a command ends the menu";
  EXPECT_FALSE(WalkHeld());
  // The same choice again, now with the menu's character already forgotten. Sent returns
  // everything sent so far, so an unchanged count of 1 means nothing was added.
  Choose(20001);
  EXPECT_EQ(1u, Sent(200).size()) << "nothing without a menu";
}

// A direct command whose bit is the whole mask runs at once; with another
// bit beside it the menu lists it.
TEST_F(ActorMenu, ACommandAllowedAloneRunsWithoutAMenu) {
  // A single bit is not enough to skip the menu: 0x20 and 0x80 stand alone and still open one,
  // since they are not direct commands. 0x1 runs action 1 alone, but as 0x41 together with 0x40 it
  // becomes a menu entry.
  const struct {
    uint32_t mask;
    uint32_t action;  // 0: a menu opens
  } cases[] = {{0x1, 1}, {0x2, 2}, {0x4, 3}, {0x800, 5}, {0x20000, 11}, {0x1 | 0x40, 0}, {0x20, 0}, {0x80, 0}};
  // Running total of actions, as Sent keeps the earlier ones; it reaches 5 after the direct cases
  // and must stay there through the menu cases.
  size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << std::hex << c.mask);
    Open(c.mask);
    const auto actions = Sent(200);
    if (c.action != 0) {
      ASSERT_EQ(++sent, actions.size());
      EXPECT_EQ(c.action, qvk::NGetLE32(actions.back().data() + 36));
      EXPECT_EQ(kMenuValue, qvk::NGetLE32(actions.back().data() + 12));
      EXPECT_EQ(nullptr, ShownMenu());
      EXPECT_EQ(0u, Ui().m_uMenuActorId);
    } else {
      EXPECT_EQ(sent, actions.size());
      ASSERT_NE(nullptr, ShownMenu());
      // Cancel ends this menu, so the next mask starts without one pending.
      Choose(20000);
    }
  }
}

TEST_F(ActorMenu, NoMenuInBattleOrWithoutCommandsOrAnOwnActor) {
  own->m_qwBattleId = 9;
  Open(0x1 | 0x40);
  EXPECT_EQ(nullptr, ShownMenu());
  EXPECT_EQ(0u, Ui().m_uMenuActorId);
  Open(0x1);
  EXPECT_TRUE(Sent(200).empty()) << "nor a direct command";
  // Out of battle again, so that the empty mask is the only reason left for no menu.
  own->m_qwBattleId = 0;
  Open(0);
  EXPECT_EQ(nullptr, ShownMenu());
  EXPECT_EQ(0u, Ui().m_uMenuActorId);
  manager->RemoveAndDelete(kOwn);
  // The actor was just deleted, and the fixture's pointer to it would dangle.
  own = nullptr;
  Open(0x40);
  EXPECT_EQ(nullptr, ShownMenu());
}

TEST_F(ActorMenu, EachCommandEndsTheMenuAndSendsWhatItAsks) {
  // Action numbers do not follow from the command numbers: 20006 sends 4 and 20017 sends 13. 20005
  // and 20013 send neither 200 nor 283.
  const struct {
    uint32_t command;
    uint32_t action;  // the player action sent (200), 0 none
    bool friendAdd;   // 283, operation 1
    // Not tied to sending an action: 20010 sends action 8 and keeps the walk, while 20005 sends no
    // action and stops it.
    bool walkKept;
  } cases[] = {
      {20000, 0, false, true},  {20002, 2, false, false}, {20006, 4, false, false}, {20007, 6, false, false},
      {20008, 7, false, false}, {20010, 8, false, true},  {20014, 10, false, false}, {20015, 12, false, false},
      {20017, 13, false, false}, {20011, 0, true, true},  {20005, 0, false, false}, {20013, 0, false, true},
  };
  size_t actions = 0, friends = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "command " << c.command);
    // Twenty bits at once, so a menu opens and no command runs directly.
    Open(0xFFFFF);
    ASSERT_NE(nullptr, ShownMenu());
    // Held only after the menu is open, so what WalkHeld reports below is the effect of the choice
    // and not of opening.
    HoldWalk();
    Choose(c.command);
    EXPECT_EQ(0u, Ui().m_uMenuActorId);
    const auto sent = Sent(200);
    ASSERT_EQ(actions + (c.action != 0 ? 1 : 0), sent.size());
    if (c.action != 0) {
      ++actions;
      EXPECT_EQ(c.action, qvk::NGetLE32(sent.back().data() + 36));
      EXPECT_EQ(kOther, qvk::NGetLE64(sent.back().data() + 28));
    }
    const auto adds = Sent(283);
    ASSERT_EQ(friends + (c.friendAdd ? 1 : 0), adds.size());
    if (c.friendAdd) {
      ++friends;
      EXPECT_EQ(1u, qvk::NGetLE32(adds.back().data() + 24)) << "operation 1";
      EXPECT_EQ(1u, qvk::NGetLE32(adds.back().data() + 28)) << "to list 1";
      // Only the first UTF-16 unit of the name アリス is compared.
      EXPECT_EQ(u'ア', qvk::NGetLE16(adds.back().data() + 44)) << "with the player's name";
    }
    EXPECT_EQ(c.walkKept, WalkHeld());
  }
}

TEST_F(ActorMenu, APlayerGoneBeforeTheChoiceGetsNothingAndTheMenuStillEnds) {
  Open(0x1 | 0x40);
  ASSERT_NE(nullptr, ShownMenu());
  // Deleted through the manager and not with RemoveActorCl, which closes the menu by itself; here
  // the choice has to meet a character that is gone.
  manager->RemoveAndDelete(kOther);
  other = nullptr;
  Choose(20001);
  EXPECT_TRUE(Sent(200).empty());
  EXPECT_EQ(0u, Ui().m_uMenuActorId);
}

// Off the play area, or not known, the menu opens at the area's centre.
TEST_F(ActorMenu, APlayerOutOfSightGetsTheMenuAtThePlayAreasCentre) {
  const POINT at = ScreenOfCell(kOtherCell);
  data->m_nViewX = at.x + 1;  // the player's point lies just left of the area
  data->m_nViewY = 100;
  data->m_nViewWidth = 201;
  data->m_nViewHeight = 301;
  // Odd sizes pin the rounding: 201 / 2 gives 100 across, and 100 + 301 / 2 gives 250 down. Unlike
  // beside a player, no (16, -64) offset is added.
  const POINT centre{at.x + 1 + 100, 250};
  Open(0x1 | 0x40);
  ASSERT_NE(nullptr, ShownMenu());
  EXPECT_EQ(centre.x, ShownMenu()->WindowRect().left);
  EXPECT_EQ(centre.y, ShownMenu()->WindowRect().top);
  Choose(20000);
  data->m_nViewX = at.x;  // left edge inclusive: beside the player again
  Open(0x1 | 0x40);
  ASSERT_NE(nullptr, ShownMenu());
  EXPECT_EQ(at.x + 16, ShownMenu()->WindowRect().left);
  Choose(20000);
  // Moves the area back by one pixel so that centre holds again; with the left edge at at.x the
  // middle would lie at at.x + 100.
  data->m_nViewX = at.x + 1;
  game->m_pUIManager->OpenActorMenu(0x999, 0x1 | 0x40, kMenuValue);
  ASSERT_NE(nullptr, ShownMenu()) << "a player the own actor does not know";
  EXPECT_EQ(centre.x, ShownMenu()->WindowRect().left);
  EXPECT_EQ(0x999u, Ui().m_uMenuActorId);
}

}  // namespace

namespace {

TEST_F(ActorMenu, ThePartyInvitationGoesOutWhenThePartyManagerAllowsIt) {
  // 0x8 alone still opens a menu, so the invitation waits for the choice.
  Open(0x8);
  ASSERT_NE(nullptr, ShownMenu());
  Choose(20005);
  auto sent = Sent(183);
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ(kOther, qvk::NGetLE64(sent[0].data() + 28));
  // Clears the party manager's state, so that the first invitation cannot be what stops the
  // second.
  game->m_pParty->Reset();
  Open(0x8);
  // Battle begins only after the menu is open, because OpenActorMenu shows none in battle and the
  // choice would never get as far as the party manager.
  own->m_qwBattleId = 9;
  Choose(20005);
  EXPECT_EQ(1u, Sent(183).size()) << "in battle the party manager refuses";
}

}  // namespace
