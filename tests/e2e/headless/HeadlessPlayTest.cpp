// The Xvfb session's headless twin: one player's whole session in one
// process on the headless host, in the order the real window plays it (the
// title's screens into the field, a walk and the guide page, the skit and the
// talk, a battle, chat and a whisper, the shop, the bank and a trade, cooking,
// the inventory and techniques, the passer-by's friend request and party, the
// options, and the logout window back to the title). Each step is the user's
// click or key on the control it aims at, found in the client's window tree,
// and waits for what the servers got, printed as the loopback servers print
// it, or for the window it opens.
#include "HeadlessSession.h"

#include "../PlayWindowPoints.h"

#include "CGWBankFrame.h"
#include "CGWCharaTitleUserNameEditFrame.h"
#include "Chat/CChatDataCl.h"
#include "CGWInventoryFrame.h"
#include "CGWLogout.h"
#include "CGWNumInputFrame.h"
#include "CGWMenuItem.h"
#include "CGWMenuItemList.h"
#include "CGWModelessMsgBox.h"
#include "CGWPlayWindows.h"
#include "CGWPopupMenu.h"
#include "CGWShopFrame.h"
#include "CGWShopPageWnd.h"
#include "CGWTradeFrame.h"
#include "CGWUserStatus2.h"
#include "CCharaStatus.h"
#include "SampleControlSkins.h"
#include "CGWUIManager.h"
#include "CGWCookingFrame.h"
#include "loopback/SampleWorld.h"
#include "loopback/ShopAnswers.h"
#include "loopback/SkitTeller.h"
#include "loopback/TradeAnswers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using namespace e2e;

// The own character's feet in the middle of the field's view; a lattice
// point east is 32 pixels right, one south 16 pixels down.
constexpr int kOwnX = 400, kOwnY = 300, kStepX = 32, kStepY = 16;
// The sample floor's first point (the crossing).
constexpr int kFirstX = 24, kFirstY = 16;
constexpr uint64_t kPasserById = 0x3000000001ull;
// The keyboard device's R key (reply with Ctrl).
constexpr BYTE kDikR = 0x13;

class HeadlessPlay : public HeadlessSession {
 protected:
  // What the servers got so far, one line a message as the loopback servers print them.
  std::string Printed() const {
    std::string all;
    for (const auto* log : {&servers->m_Master.m_Log, &servers->m_Game.m_Log})
      for (const loopback::t_ClientMessage& m : *log) all += m.Describe() + " \n";
    for (const auto& line : servers->m_Chat.m_Lines) all += loopback::LoopbackChatServer::Describe(line) + " \n";
    return all;
  }
  size_t Count(const std::string& text) const {
    const std::string all = Printed();
    size_t n = 0;
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
    return n;
  }
  // Frames until the servers got the text once more than `before`.
  void AwaitServers(const std::string& what, const std::string& text, size_t before = 0, int frames = 3000) {
    const bool got = Until([&] { return Count(text) > before; }, frames);
    std::printf("[twin] %s: %s\n", what.c_str(), got ? "on the wire" : "missing");
    std::fflush(stdout);
    ASSERT_TRUE(got) << what << ": \"" << text << "\" not on the wire";
  }
  void Settle(int frames = 30) {
    for (int i = 0; i < frames; ++i) Frame();
  }
  void AwaitShown(const std::string& what, uint32_t id, bool shown = true, int frames = 600) {
    ASSERT_TRUE(Until([&] { return IsShown(id) == shown; }, frames)) << what << (shown ? " not shown" : " still shown");
  }
  // The middle of a control of the play window `id`.
  POINT Middle(uint32_t id, uint32_t control) {
    CGWBase* top = TopFrame(id);
    CGWBase* found = top == nullptr ? nullptr : FindDeep(top, control);
    EXPECT_NE(found, nullptr) << "control " << control << " of window " << id;
    if (found == nullptr) return {0, 0};
    RECT rc{};
    found->GetWindowRect(&rc);
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
  void ClickControl(uint32_t id, uint32_t control) {
    const POINT at = Middle(id, control);
    ClickAt(at.x, at.y);
  }
  // A key of the keyboard device with a modifier held, as a hand presses it.
  void Chord(BYTE modifier, BYTE key) {
    for (BYTE dik : {modifier, key}) {
      layer::headless::DeviceKey(dik, true);
      Settle(2);
    }
    for (BYTE dik : {key, modifier}) {
      layer::headless::DeviceKey(dik, false);
      Settle(2);
    }
  }
  void ChordUntil(const std::string& what, BYTE modifier, BYTE key, uint32_t id, bool shown) {
    Chord(modifier, key);
    ASSERT_NO_FATAL_FAILURE(AwaitShown(what, id, shown, 120));
  }

  // The screen point of a lattice point given from the first point.
  POINT Lattice(int east, int south, int dy = 0) const {
    return {kOwnX + (east - m_nEast) * kStepX, kOwnY + (south - m_nSouth) * kStepY + dy};
  }
  // A click on the ground at the screen point; the walk request, then the
  // walk and the view's following waited out. The goal becomes the view's
  // reference point.
  void WalkByClick(const std::string& what, int x, int y) {
    const size_t walks = Count("game 66 ");
    ClickAt(x, y);
    ASSERT_NO_FATAL_FAILURE(AwaitServers(what, "game 66 ", walks));
    const loopback::t_ClientMessage walk = Sent(servers->m_Game.m_Log, 66).back();
    CActorManagerCl& actors = *Context()->m_pActorManager;
    ASSERT_TRUE(Until([&] { return !actors.GetOwnActor()->IsMoving(); })) << what << ": the walk ended";
    Settle(60);
    m_nEast = int(walk.U("goal_x")) - kFirstX;
    m_nSouth = int(walk.U("goal_y")) - kFirstY;
  }
  void WalkTo(int east, int south) {
    const POINT at = Lattice(east, south);
    ASSERT_NO_FATAL_FAILURE(
        WalkByClick("the walk to " + std::to_string(east) + "," + std::to_string(south), at.x, at.y));
    EXPECT_EQ(east, m_nEast);
    EXPECT_EQ(south, m_nSouth);
  }
  // Tab turns the target until the townsman `id` is targeted; a left click
  // on its body (24 pixels above the feet of its lattice point) checks it.
  void CheckTargeted(const std::string& what, uint64_t id, int east, int south) {
    const std::string targeted = "target_id=" + std::to_string(id) + " ";
    for (int press = 0; press < 8 && Count(targeted) == 0; ++press) {
      Key(VK_TAB, DIK_TAB);
      Settle(10);
    }
    ASSERT_NO_FATAL_FAILURE(AwaitServers(what + " targeted", targeted, 0, 60));
    const POINT body = Lattice(east, south, -24);
    ClickAt(body.x, body.y);
    ASSERT_NO_FATAL_FAILURE(AwaitServers(what + " checked", "checked_id=" + std::to_string(id) + " ", 0, 300));
  }

  // Two left clicks in quick succession, a frame each way, as the key mapper sees a double click.
  void DoubleClickAt(int x, int y) {
    layer::headless::MouseMove(window, x, y);
    Settle(3);
    for (int click = 0; click < 2; ++click)
      for (bool down : {true, false}) {
        layer::headless::MouseButton(window, 0, down, x, y);
        layer::headless::DeviceMouseButton(0, down);
        Settle(2);
      }
    Settle(10);
  }
  // The left button pressed at one point, moved in steps to the other and released there.
  void DragTo(int fromX, int fromY, int toX, int toY) {
    layer::headless::MouseMove(window, fromX, fromY);
    Settle(3);
    layer::headless::MouseButton(window, 0, true, fromX, fromY);
    layer::headless::DeviceMouseButton(0, true);
    Settle(5);
    for (int step = 1; step <= 8; ++step) {
      layer::headless::MouseMove(window, fromX + (toX - fromX) * step / 8, fromY + (toY - fromY) * step / 8);
      Settle(2);
    }
    layer::headless::MouseButton(window, 0, false, toX, toY);
    layer::headless::DeviceMouseButton(0, false);
    Settle(10);
  }
  // A line typed into the chat input and sent.
  void SayLine(const std::string& text) {
    Key(VK_RETURN, DIK_RETURN);
    Type(text);
    Settle(5);
    Key(VK_RETURN, DIK_RETURN);
    Settle(5);
  }
  // The OK button of an open keypad clicked.
  void ConfirmKeypad(CGWBase* keypad) {
    CGWBase* ok = FindDeep(keypad, CGWNumInputFrame::kOk);
    ASSERT_NE(ok, nullptr) << "the keypad's OK";
    RECT rc{};
    ok->GetWindowRect(&rc);
    ClickAt((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    Settle(10);
  }
  // The inventory a shop, bank or trade brought along, closed by its key.
  void CloseInventory() {
    if (IsShown(kWndInventory)) ChordUntil("the inventory closed", DIK_LMENU, DIK_I, kWndInventory, false);
  }
  // The place of a shown play window.
  RECT Place(uint32_t id) {
    RECT rc{};
    if (CGWBase* top = TopFrame(id)) top->GetWindowRect(&rc);
    return rc;
  }
  // The pixels of the last drawn frame inside the rectangle near the colour.
  int CountShown(const RECT& rc, uint32_t colour) const {
    const layer::headless::PresentedFrame frame = layer::headless::LastPresentedFrame(window);
    int n = 0;
    for (LONG y = std::max<LONG>(rc.top, 0); y < std::min<LONG>(rc.bottom, 600); ++y)
      for (LONG x = std::max<LONG>(rc.left, 0); x < std::min<LONG>(rc.right, 800); ++x)
        n += ColourNear(frame.pixels[size_t(y) * 800 + size_t(x)] & 0xFFFFFF, colour & 0xFFFFFF) ? 1 : 0;
    return n;
  }
  // A point of a window, from its top left corner.
  static POINT In(const RECT& place, const play::Offset& offset) {
    return {place.left + offset.x, place.top + offset.y};
  }
  void ClickIn(const RECT& place, const play::Offset& offset) {
    const POINT at = In(place, offset);
    ClickAt(at.x, at.y);
  }
  // The first shown check box under the window, depth first.
  static CGWCheckBoxCtrl* FirstCheckBox(CGWBase* window) {
    for (CGWBase* child : window->GetChildren()) {
      if ((child->GetStyle() & GWS_VISIBLE) == 0) continue;
      if (auto* box = dynamic_cast<CGWCheckBoxCtrl*>(child)) return box;
      if (CGWCheckBoxCtrl* found = FirstCheckBox(child)) return found;
    }
    return nullptr;
  }
  // The system menu's buttons down the screen's left edge, 32 apart.
  void PressSystemMenu(int index) { ClickAt(22, 18 + 32 * index); }
  // The passer-by's figure once it stands on its spot; its feet's screen point.
  bool PasserByStands(POINT* feet) {
    const CActorCl* walker = Context()->m_pActorManager->Find(kPasserById);
    if (walker == nullptr || walker->IsMoving()) return false;
    const t_FieldView& view = FindCurrentFloor()->m_DrawCtx.m_FieldView;
    *feet = {LONG(view.ScreenX(walker->GetWorldPos().x)), LONG(view.ScreenY(walker->GetWorldPos().y))};
    // On its spot west of the own character: at its walk's east end it is about to leave the actors known.
    return feet->x > 40 && feet->x < kOwnX && feet->y > 80 && feet->y < 560;
  }
  // The item of that row of the popup menu shown now; null when none shows.
  CGWMenuItem* ShownItem(int row) const {
    CGWPopupMenu* popup = Context()->m_pUISystem->GetPopupMenu();
    if (popup == nullptr || !popup->HasMenu() || (popup->GetStyle() & GWS_VISIBLE) == 0) return nullptr;
    CGWMenuItem* item = popup->GetItemList()->ItemAt(uint32_t(row));
    return item != nullptr && item->m_rc.right > item->m_rc.left ? item : nullptr;
  }
  // A right click on the standing passer-by opens its player menu; the item
  // of that row clicked (whisper, party invitation, growth transfer, friend
  // request, friend registration, character information, cancel).
  void ChooseOnPasserBy(const std::string& what, int row) {
    const std::string checked = "checked_id=" + std::to_string(kPasserById) + " ";
    POINT feet{};
    for (int attempt = 0; attempt < 4; ++attempt) {
      ASSERT_TRUE(Until([&] { return PasserByStands(&feet); }, 60 * 60)) << "the passer-by standing in sight";
      const size_t before = Count(checked);
      ClickAt(feet.x, feet.y - 30, 1);
      if (Until([&] { return Count(checked) > before; }, 60) && Until([&] { return ShownItem(row) != nullptr; }, 60)) {
        std::printf("[twin] the passer-by checked for %s\n", what.c_str());
        Settle(10);
        const RECT rc = ShownItem(row)->m_rc;
        ClickAt((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        return;
      }
      // Gone on its way before the click: wait for its next stand.
      Until([&] { return !PasserByStands(&feet); }, 600);
    }
    FAIL() << "the passer-by's player menu for " << what << " did not open";
  }

  void EnterField() {
    ASSERT_NO_FATAL_FAILURE(LogInToSelect());
    Click(kSelectScreen.points[2]);  // start, the last played character chosen
    if (Until([&] { return !Sent(servers->m_Master.m_Log, 59).empty() || IsShown(kTutorialScreen.frame); }) &&
        Sent(servers->m_Master.m_Log, 59).empty()) {
      ASSERT_NO_FATAL_FAILURE(AwaitScreen(kTutorialScreen));
      Click(kTutorialScreen.points[0]);
    }
    ASSERT_NO_FATAL_FAILURE(AwaitServers("the character chosen", "master 59 "));
    ASSERT_NO_FATAL_FAILURE(AwaitServers("the floor connect", "game 51 "));
    ASSERT_TRUE(Until([&] { return Mode() == kModePlayMain && !Sent(servers->m_Game.m_Log, 57).empty(); }));
    Settle(120);
  }

  int m_nEast = 0, m_nSouth = 0;
};

TEST_F(HeadlessPlay, OnePlayersWholeSessionFromTheTitleToTheLogout) {
  // The servers answer as `scripts/run`'s sample world does.
  loopback::SetUpSampleWorld(*servers);
  ASSERT_NO_FATAL_FAILURE(EnterField());

  // The inventory as play begins: the sword (fourth of the bag's second row) dragged onto
  // the equipment is worn, a potion (now the fifth) used by a double click.
  ASSERT_NO_FATAL_FAILURE(ChordUntil("the inventory", DIK_LMENU, DIK_I, kWndInventory, true));
  {
    const RECT inventory = Place(kWndInventory);
    // Slots 4 and 15 share one place: the job shows one of them.
    CGWEquipWnd& panel = Context()->m_pUIManager->GetInventoryFrm()->Equipment().Panel();
    EXPECT_NE((panel.SlotView(4)->GetStyle() & GWS_VISIBLE) != 0, (panel.SlotView(15)->GetStyle() & GWS_VISIBLE) != 0)
        << "one of the slots at the shared place";
    const POINT sword = In(inventory, play::BagCell(3, 1)), potions = In(inventory, play::BagCell(4, 1));
    DragTo(sword.x, sword.y, inventory.left + 8 + 260, inventory.top + 31 + 120);
    ASSERT_NO_FATAL_FAILURE(AwaitServers("the sword worn", "game 84 "));
    DoubleClickAt(potions.x, potions.y);
    ASSERT_NO_FATAL_FAILURE(AwaitServers("a potion used", "game 85 "));
  }
  ASSERT_NO_FATAL_FAILURE(ChordUntil("the inventory closed", DIK_LMENU, DIK_I, kWndInventory, false));
  // The technique window: the first technique dragged onto the shortcut bar's first slot.
  ASSERT_NO_FATAL_FAILURE(ChordUntil("the technique window", DIK_LMENU, DIK_T, kWndTech, true));
  {
    const RECT tech = Place(kWndTech);
    DragTo(tech.left + 8 + 18, tech.top + 31 + 86, 27, 577);
    ASSERT_NO_FATAL_FAILURE(AwaitServers("the shortcut set", "game 87 "));
  }
  ASSERT_NO_FATAL_FAILURE(ChordUntil("the technique window closed", DIK_LMENU, DIK_T, kWndTech, false));

  // The status window (Alt+S): the first stat's up arrow, drawn in the
  // sample's button skin, places a point; 確定 and the box's yes send it
  // (226), and the server's new status shows the stat one higher and one
  // point fewer left.
  ASSERT_NO_FATAL_FAILURE(ChordUntil("the status window", DIK_LMENU, DIK_S, kWndStatus, true));
  {
    const CCharaStatus& status = Context()->m_pActorManager->GetOwnActor()->GetStatus();
    const uint32_t points = status.GetWord(6), total = status.GetWord(16);
    ASSERT_GT(points, 0u) << "points to spend";
    Settle(61);  // one drawn frame
    RECT arrow{};
    FindDeep(TopFrame(kWndStatus), CGWUserStatus2::kFirstArrowId + 1)->GetWindowRect(&arrow);
    EXPECT_GE(CountShown(arrow, zorvtest::kKeyMark), 12) << "the up arrow drawn";
    ClickAt((arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2);
    ClickControl(kWndStatus, CGWUserStatus2::kConfirmId);
    auto* box = static_cast<CGWModelessMsgBox*>(FindDeep(TopFrame(kWndStatus), CGWUserStatus2::kBoxId));
    ASSERT_NE(box, nullptr) << "the confirmation box";
    RECT yes{};
    box->GetButton(0)->GetWindowRect(&yes);
    ClickAt((yes.left + yes.right) / 2, (yes.top + yes.bottom) / 2);
    ASSERT_NO_FATAL_FAILURE(AwaitServers("the point spent", "game 226 "));
    EXPECT_TRUE(Until([&] { return status.GetWord(16) == total + 1 && status.GetWord(6) == points - 1; }, 300))
        << "the stat " << status.GetWord(16) << ", points left " << status.GetWord(6);
  }
  ASSERT_NO_FATAL_FAILURE(ChordUntil("the status window closed", DIK_LMENU, DIK_S, kWndStatus, false));

  // The first walk brings the guide page.
  ASSERT_NO_FATAL_FAILURE(WalkTo(2, 0));
  ASSERT_NO_FATAL_FAILURE(AwaitServers("the guide page reported", "game 311 "));
  // It stands over the storyteller: minimised by its button at its top right.
  Settle(60);
  ClickAt(648, 237);
  ASSERT_NO_FATAL_FAILURE(WalkTo(0, 0));

  // A walk beside the storyteller (3 east, 3 south, clicked by its feet) plays
  // the skit; a walk onto the spot 1 east and 3 north of there starts the
  // talk, whose first choice (the column's top, above the view's middle) ends it.
  ASSERT_NO_FATAL_FAILURE(WalkByClick("the walk to the storyteller", kOwnX + 88, kOwnY + 50));
  ASSERT_NO_FATAL_FAILURE(AwaitServers("the skit's end", "game 424 ", 0, 6000));
  ASSERT_NO_FATAL_FAILURE(WalkByClick("the walk onto the talk's spot", kOwnX + 32, kOwnY - 48));
  Settle(120);
  ClickAt(kOwnX - 28, kOwnY - 8);
  ASSERT_NO_FATAL_FAILURE(AwaitServers("the talk's end", "game 208 "));
  ASSERT_NO_FATAL_FAILURE(WalkTo(0, 0));

  // A battle on the marked area 8 east and 2 south: fought to its end, then the field again.
  const POINT area = Lattice(8, 2);
  ClickAt(area.x, area.y);
  ASSERT_NO_FATAL_FAILURE(AwaitServers("the battle start answered", "game 158 ", 0, 1200));
  ASSERT_NO_FATAL_FAILURE(AwaitServers("the battle's commands asked for", "game 159 "));
  ASSERT_TRUE(Until([&] { return Mode() == kModeBattle; }, 600));
  ASSERT_TRUE(Until([&] { return Mode() == kModePlayMain; }, 9000)) << "the battle ends";
  ASSERT_NO_FATAL_FAILURE(AwaitServers("the battle left", "game 162 "));
  Settle(120);
  {
    const loopback::t_ClientMessage walk = Sent(servers->m_Game.m_Log, 66).back();
    m_nEast = int(walk.U("goal_x")) - kFirstX;
    m_nSouth = int(walk.U("goal_y")) - kFirstY;
  }
  ASSERT_NO_FATAL_FAILURE(WalkTo(0, 0));

  // A line said, and a whisper to the passer-by through the chat server, which answers it.
  Key(VK_RETURN, DIK_RETURN);
  layer::headless::CommitComposition(window, u"こんにちは");
  Settle(5);
  Key(VK_RETURN, DIK_RETURN);
  ASSERT_NO_FATAL_FAILURE(AwaitServers("the line said", "text=\"こんにちは\""));
  EXPECT_EQ(1u, Sent(servers->m_Game.m_Log, 81).back().U("kind")) << "a said line is of kind 1";
  Key(VK_RETURN, DIK_RETURN);
  Type("/whisper ");
  layer::headless::CommitComposition(window, u"ボブ");
  Type(" ");
  layer::headless::CommitComposition(window, u"またね");
  Settle(5);
  Key(VK_RETURN, DIK_RETURN);
  ASSERT_NO_FATAL_FAILURE(AwaitServers("the whisper at the chat server", "target=\"ボブ\" text=\"またね\""));
  ASSERT_NO_FATAL_FAILURE(AwaitServers("the passer-by's look asked for", "game 241 "));
  // Ctrl+R opens whisper mode to the last partner; the line typed goes to it.
  ASSERT_TRUE(Until([&] { return Context()->m_pChatData->GetReplyTarget() == u"ボブ"; }, 600)) << "the partner kept";
  Chord(DIK_LCONTROL, kDikR);
  layer::headless::CommitComposition(window, u"ありがとう");
  Settle(5);
  Key(VK_RETURN, DIK_RETURN);
  ASSERT_NO_FATAL_FAILURE(AwaitServers("the reply at the chat server", "target=\"ボブ\" text=\"ありがとう\""));

  // The shopkeeper, checked from the point south-east of it: the herb (the
  // third ware) bought, then sold from the own items' row that holds it, the
  // shop closed.
  ASSERT_NO_FATAL_FAILURE(WalkTo(-2, -2));
  ASSERT_NO_FATAL_FAILURE(CheckTargeted("the shopkeeper", loopback::ShopAnswers::kShopkeeperId, -3, -3));
  ASSERT_NO_FATAL_FAILURE(AwaitShown("the shop", kWndShop));
  const RECT shop = Place(kWndShop);
  auto& shopFrame = *static_cast<CGWShopFrame*>(TopFrame(kWndShop));
  ASSERT_TRUE(Until([&] { return shopFrame.PurchasePage().ListView().GetItemCount() >= 3; }, 300)) << "the wares";
  Settle(60);
  const std::u16string herb = shopFrame.PurchasePage().ListView().GetItem(2)->m_strName;
  const POINT ware = In(shop, play::ShopRowIcon(2));
  DoubleClickAt(ware.x, ware.y);
  ASSERT_TRUE(Until([&] { return shopFrame.PurchasePage().Basket().Total() > 0; }, 60)) << "the herb in the basket";
  ClickIn(shop, play::kShopExecute);
  ASSERT_NO_FATAL_FAILURE(AwaitServers("bought", "game 222 "));
  ClickIn(shop, play::kShopSellTab);
  CGWShopItemViewCtrl& own = shopFrame.SellPage().ListView();
  int herbRow = -1;
  ASSERT_TRUE(Until([&] {
    for (int n = 0; n < own.GetItemCount() && herbRow < 0; ++n)
      if (own.GetItem(n)->m_strName == herb) herbRow = n;
    return herbRow >= 0;
  }, 300)) << "the herbs among the own items";
  ASSERT_LT(herbRow, own.VisibleRows()) << "the herbs' row shown";
  Settle(60);
  const POINT owned = In(shop, play::ShopRowIcon(herbRow));
  DoubleClickAt(owned.x, owned.y);
  ASSERT_TRUE(Until([&] { return shopFrame.SellPage().Basket().Total() > 0; }, 60)) << "the herbs in the basket";
  ClickIn(shop, play::kShopExecute);
  ASSERT_NO_FATAL_FAILURE(AwaitServers("sold", "game 223 "));
  ClickIn(shop, play::kShopClose);
  ASSERT_NO_FATAL_FAILURE(AwaitServers("the shop left", "game 224 "));
  ASSERT_NO_FATAL_FAILURE(AwaitShown("the shop closed", kWndShop, false));
  ASSERT_NO_FATAL_FAILURE(CloseInventory());

  // The banker, a point north-east of the crossing: 100 put in through the keypad, the bank closed.
  ASSERT_NO_FATAL_FAILURE(WalkTo(0, 0));
  ASSERT_NO_FATAL_FAILURE(WalkTo(2, -2));
  ASSERT_NO_FATAL_FAILURE(CheckTargeted("the banker", loopback::ShopAnswers::kBankerId, 1, -3));
  ASSERT_NO_FATAL_FAILURE(AwaitShown("the bank", kWndBank));
  const RECT bank = Place(kWndBank);
  ClickIn(bank, play::kBankDeposit);
  Settle(20);
  // The keypad stands on the screen where the bank opens it.
  for (const play::Offset& key : {play::kKeypadOne, play::kKeypadZero, play::kKeypadZero, play::kKeypadOk})
    ClickAt(key.x, key.y);
  ASSERT_NO_FATAL_FAILURE(AwaitServers("the deposit", "game 97 "));
  // The bag's first item dragged into the bank is kept there; the ore the
  // bank held, dragged onto the bag, comes back (all ten through the keypad).
  {
    auto& bankFrame = *static_cast<CGWBankFrame*>(TopFrame(kWndBank));
    const size_t banked = bankFrame.BankList().Count();
    const RECT inventory = Place(kWndInventory);
    const POINT first = In(inventory, play::BagCell(0, 0));
    RECT view{};
    bankFrame.ItemView().GetWindowRect(&view);
    const size_t moves = Count("game 84 ");
    DragTo(first.x, first.y, view.left + 100, view.top + 150);
    if (CGWBase* keypad = Context()->m_pUIManager->GetInventoryFrm()->CountKeypad()) ConfirmKeypad(keypad);
    ASSERT_NO_FATAL_FAILURE(AwaitServers("the item put in the bank", "game 84 ", moves));
    ASSERT_TRUE(Until([&] { return bankFrame.BankList().Count() == banked + 1; }, 300)) << "the item in the bank";
    const t_ItemKey ore{{0x1F01, 1, 1, 1}};
    ASSERT_NE(bankFrame.BankList().FindByKey(ore), nullptr) << "the bank's ore";
    const int oreAt = bankFrame.BankList().IndexOfKey(ore);
    const POINT bag = In(inventory, play::BagCell(2, 1));
    DragTo(view.left + 19 + 38 * oreAt, view.top + 19, bag.x, bag.y);
    ASSERT_TRUE(Until([&] { return bankFrame.NumInput() != nullptr; }, 60)) << "the keypad for the ore";
    ConfirmKeypad(bankFrame.NumInput());
    ASSERT_NO_FATAL_FAILURE(AwaitServers("the ore taken out", "game 84 ", moves + 1));
    ASSERT_TRUE(Until([&] { return bankFrame.BankList().FindByKey(ore) == nullptr; }, 300)) << "the ore left the bank";
    EXPECT_NE(Context()->m_pActorManager->GetOwnActor()->m_pItems->FindByKey(ore), nullptr) << "the ore in the bag";
  }
  ClickIn(bank, play::kBankClose);
  ASSERT_NO_FATAL_FAILURE(AwaitServers("the bank left", "game 225 "));
  ASSERT_NO_FATAL_FAILURE(CloseInventory());

  // The pedlar, two points east: its menu's trade command, both sides
  // confirmed, then accepted.
  ASSERT_NO_FATAL_FAILURE(CheckTargeted("the pedlar", loopback::TradeAnswers::kPedlarId, 3, -3));
  Settle(20);
  ClickAt(478, 230);
  ASSERT_NO_FATAL_FAILURE(AwaitServers("the trade asked for", "kind=4 extra="));
  ASSERT_NO_FATAL_FAILURE(AwaitShown("the trade", kWndTrade));
  ClickControl(kWndTrade, CGWTradeFrame::kMyConfirm);
  ASSERT_NO_FATAL_FAILURE(AwaitServers("the own confirmation", "game 256 "));
  Settle(30);
  ClickControl(kWndTrade, CGWTradeFrame::kAccept);
  ASSERT_NO_FATAL_FAILURE(AwaitServers("accepted", "game 256 ", 1));
  ASSERT_NO_FATAL_FAILURE(AwaitShown("the trade done", kWndTrade, false));
  ASSERT_NO_FATAL_FAILURE(CloseInventory());
  ASSERT_NO_FATAL_FAILURE(WalkTo(0, 0));

  // Cooking: the herb soup, first of the recipes, cooked.
  ASSERT_NO_FATAL_FAILURE(ChordUntil("cooking", DIK_LMENU, DIK_C, kWndCooking, true));
  {
    const POINT recipes = Middle(kWndCooking, CGWCookingFrame::kRecipeViewId);
    RECT view{};
    FindDeep(TopFrame(kWndCooking), CGWCookingFrame::kRecipeViewId)->GetWindowRect(&view);
    ClickAt(recipes.x, view.top + 12);
  }
  Settle(10);
  ClickControl(kWndCooking, CGWCookingFrame::kCookId);
  ASSERT_NO_FATAL_FAILURE(AwaitServers("the soup cooked", "recipe_id=10"));
  ASSERT_NO_FATAL_FAILURE(ChordUntil("cooking closed", DIK_LMENU, DIK_C, kWndCooking, false));

  // The passer-by's player menu: a friend request (283, operation 3), then a
  // party invitation (183) it accepts.
  ASSERT_NO_FATAL_FAILURE(ChooseOnPasserBy("the friend request", 3));
  ASSERT_NO_FATAL_FAILURE(AwaitServers("the friend request", "operation=3 "));
  ASSERT_NO_FATAL_FAILURE(AwaitShown("the friend window with the new friend", kWndFriend));
  ASSERT_NO_FATAL_FAILURE(ChordUntil("the friend window closed", DIK_LMENU, DIK_F, kWndFriend, false));
  // The passer-by's title command (its menu's seventh row) brings the
  // server's ask to name a title; the name typed is sent back (433).
  servers->m_Game.m_dwActorMenuMask |= loopback::TitleNameAsk::kMenuBit;
  servers->m_Game.m_TitleAsk.m_bAnswer = true;
  ASSERT_NO_FATAL_FAILURE(ChooseOnPasserBy("the title command", 6));
  ASSERT_NO_FATAL_FAILURE(AwaitShown("the title name entry", kWndTitleNameEdit));
  Settle(10);
  Type("Hero");
  Settle(5);
  ClickControl(kWndTitleNameEdit, CGWCharaTitleUserNameEditFrame::kOkId);
  ASSERT_NO_FATAL_FAILURE(AwaitServers("the title named", "game 433 "));
  ASSERT_NO_FATAL_FAILURE(AwaitShown("the title name entry closed", kWndTitleNameEdit, false));
  EXPECT_EQ(servers->m_Game.m_TitleAsk.m_Named, u"Hero");

  ASSERT_NO_FATAL_FAILURE(ChooseOnPasserBy("the party invitation", 1));
  ASSERT_NO_FATAL_FAILURE(AwaitServers("the party invitation", "game 183 "));
  ASSERT_NO_FATAL_FAILURE(AwaitShown("the party window", kWndParty));
  // The same typed: the party left with /partydisband, the passer-by
  // targeted by Tab and invited with /partyinvite.
  ASSERT_NO_FATAL_FAILURE(SayLine("/partydisband"));
  ASSERT_NO_FATAL_FAILURE(AwaitServers("the party left", "game 181 "));
  {
    const CActorCl& self = *Context()->m_pActorManager->GetOwnActor();
    for (int press = 0; press < 12 && self.m_qwTargetUid != kPasserById; ++press) {
      Key(VK_TAB, DIK_TAB);
      Settle(10);
    }
    ASSERT_EQ(self.m_qwTargetUid, kPasserById) << "the passer-by targeted";
  }
  ASSERT_NO_FATAL_FAILURE(SayLine("/partyinvite"));
  ASSERT_NO_FATAL_FAILURE(AwaitServers("the typed invitation", "game 183 ", 1));

  // The options from the system menu: the general page's first check box turned, then closed.
  PressSystemMenu(5);
  ASSERT_NO_FATAL_FAILURE(AwaitShown("the options", kWndOption));
  Settle(10);
  {
    CGWCheckBoxCtrl* box = FirstCheckBox(TopFrame(kWndOption));
    ASSERT_NE(box, nullptr);
    const bool was = box->GetCheck() != 0;
    RECT rc{};
    box->GetWindowRect(&rc);
    ClickAt(rc.left + 7, (rc.top + rc.bottom) / 2);
    EXPECT_NE(was, box->GetCheck() != 0) << "the check box turned";
  }
  Chord(DIK_LSHIFT, DIK_ESCAPE);
  ASSERT_NO_FATAL_FAILURE(AwaitShown("the options closed", kWndOption, false, 120));

  // The logout window from the system menu: back to the title, then the window closed.
  PressSystemMenu(9);
  ASSERT_NO_FATAL_FAILURE(AwaitShown("the logout window", kWndLogout));
  ClickControl(kWndLogout, CGWLogout::kToTitle);
  ASSERT_NO_FATAL_FAILURE(AwaitServers("the logout", "game 305 "));
  ASSERT_TRUE(Until([&] { return Mode() == kModeReturnTitle; }, 3000)) << "the title again, mode " << Mode();
  Settle(120);
  ExpectClosedCleanly();
}

}  // namespace
