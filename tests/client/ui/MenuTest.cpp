/*
 * Builds menus, shows them through the UI system's context popup and works them with scripted
 * mouse frames, then reads back rectangles, highlights, open submenus, the owner's notes and what
 * the window underneath received. Most tests go through Open, which builds the standard menu,
 * makes a new context popup and tracks it for m_owner. A frame at a point moves the highlight and
 * opens submenus, so a test has to hover over a submenu item before it can click inside that
 * submenu. The expected numbers rest on the item sizes given for the standard menu and on a screen
 * of 800 by 600.
 */
#include "CGWMenu.h"
#include "CGWPopupMenu.h"
#include "NoteOwner.h"
#include "UiInputFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using uitest::NoteOwner;

// Given to TrackPopupMenu where a test expects the owner to be active again once the menu closes.
constexpr uint32_t kReactivate = 0x10000000;

// Without a font every list is 38 wide; items are 18 high, separators 9.
// Root at (100, 100):    Alpha {100..118}  separator {118..127}  Beta (disabled) {127..145}
//                        Sub {145..163}  Zero (id 0) {163..181}  Locked (disabled, submenu) {181..199}
// Sub's list beside it:  Gamma (checked) {126, 145..163}  Delta {163..181}  Deep {181..199}  Epsilon
// {199..217}
class MenuTest : public uitest::UiInputFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_owner.CreateOn(Ui()));
    // Moved away from the menus opened at (100, 100), so a click that passes through the popup
    // lands on m_below and not on the owner.
    m_owner.SetWindowPos(500, 300, 100, 100, 0);
    // Lies under the root list at (100, 100). Its events are relative to (40, 40), so a click at
    // (100, 108) is logged as 60,68.
    m_below = MakeMouse("below", Desktop(), {40, 40, 300, 300});
  }
  void TearDown() override { Ui().Term(); }

  // Builds the menu above into a menu that ends with the function.
  void BuildMenu(CGWMenu* menu) {
    // These three menus end with the function. Their lists live on because a submenu item holds a
    // reference to the list it is given.
    CGWMenu deep, sub, locked;
    ASSERT_TRUE(deep.Create(&Ui()) && sub.Create(&Ui()) && locked.Create(&Ui()));
    deep.AppendItem(0, 31, u"Omega", 0, 0, nullptr);
    sub.AppendItem(GWMF_CHECKED, 21, u"Gamma", 7, 0, nullptr);
    sub.AppendItem(0, 22, u"Delta", 0, 0, nullptr);
    sub.AppendItem(GWMF_SUBMENU, 23, u"Deep", 0, 0, deep.GetItemList());
    sub.AppendItem(0, 24, u"Epsilon", 0, 0, nullptr);
    locked.AppendItem(0, 41, u"Hidden", 0, 0, nullptr);
    ASSERT_TRUE(menu->Create(&Ui()));
    menu->AppendItem(0, 11, u"Alpha", 5, 0, nullptr);
    // The id 99 and the text are there to be dropped: a separator keeps neither.
    menu->AppendItem(GWMF_SEPARATOR, 99, u"line", 0, 0, nullptr);
    menu->AppendItem(GWMF_DISABLED, 12, u"Beta", 0, 0, nullptr);
    menu->AppendItem(GWMF_SUBMENU, 13, u"Sub", 0, 0, sub.GetItemList());
    // An ordinary item with id 0: a click on it closes the menu but sends the owner nothing.
    menu->AppendItem(0, 0, u"Zero", 0, 0, nullptr);
    menu->AppendItem(GWMF_SUBMENU | GWMF_DISABLED, 14, u"Locked", 0, 0, locked.GetItemList());
  }
  // The context popup showing the menu above at (x, y) for the owner.
  CGWPopupMenu* Open(int x = 100, int y = 100, uint32_t flags = kReactivate) {
    // The local menu is gone when Open returns; from then on the popup alone holds the root list.
    CGWMenu menu;
    BuildMenu(&menu);
    CGWPopupMenu* popup = Ui().CreateContextPopup();
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
    EXPECT_NE(popup, nullptr);
    EXPECT_TRUE(Ui().TrackPopupMenu(popup, &menu, flags, x, y, 0, &m_owner));
    return popup;
  }
  // Looks by id and goes down into the submenus, so 31 finds Omega two levels below the root. The
  // result is null if no item has the id.
  CGWMenuItem* Item(CGWPopupMenu* popup, uint32_t id) { return popup->GetItemList()->Find(id, false, true); }

  NoteOwner m_owner;
  uitest::MouseWindow* m_below = nullptr;
};

TEST_F(MenuTest, AppendedItemsKeepWhatTheirKindAllows) {
  CGWMenu menu, sub;
  EXPECT_FALSE(menu.AppendItem(0, 1, u"x", 0, 0, nullptr)) << "no list yet";
  ASSERT_TRUE(menu.Create(&Ui()) && sub.Create(&Ui()));
  // Longer than an item's text can be: 127 characters are kept.
  const std::u16string longText(200, u'あ');
  menu.AppendItem(GWMF_CHECKED | GWMF_BYPOSITION, 1, longText.c_str(), 2, 3, nullptr);
  // Id, text and submenu are all given to a separator, which stores only the two words.
  menu.AppendItem(GWMF_SEPARATOR, 4, u"sep", 5, 6, sub.GetItemList());
  menu.AppendItem(0, 7, nullptr, 0, 0, sub.GetItemList());
  menu.AppendItem(GWMF_SUBMENU, 8, u"sub", 0, 0, sub.GetItemList());
  const auto& items = menu.GetItemList()->Items();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(std::u16string(items[0]->m_szText), longText.substr(0, 127));
  EXPECT_EQ(items[0]->m_dwFlags, GWMF_CHECKED) << "0x2 is never stored";
  EXPECT_EQ(items[0]->m_dwWord, 2u);
  EXPECT_EQ(items[0]->m_dwWord2, 3u);
  EXPECT_EQ(items[1]->m_dwID, 0u);
  EXPECT_EQ(items[1]->m_szText[0], 0);
  EXPECT_EQ(items[1]->m_pSubMenu, nullptr);
  EXPECT_EQ(items[1]->m_dwWord, 5u) << "a separator keeps its words";
  EXPECT_EQ(items[2]->m_pSubMenu, nullptr) << "a submenu needs 0x1000";
  EXPECT_EQ(items[2]->m_szText[0], 0);
  EXPECT_EQ(items[3]->m_pSubMenu, sub.GetItemList());
  // One reference is the menu's own and one belongs to the last item. The separator and the item
  // without the submenu flag took none.
  EXPECT_EQ(sub.GetItemList()->GetRefCount(), 2);
}

TEST_F(MenuTest, SetItemStateReplacesTheStateBitsOfPlainTopItemsOnly) {
  struct Case {
    const char* what;
    // Read as a position when the flags contain GWMF_BYPOSITION, otherwise as an id.
    int idOrPos;
    uint32_t flags;
    uint32_t item;  // position of the item looked at
    uint32_t expected;
  };
  const Case cases[] = {
      {"by id", 11, 0xFFFF & ~GWMF_BYPOSITION, 0, 0xE0},
      {"by position", 2, GWMF_BYPOSITION | GWMF_GREYED, 2, GWMF_GREYED},
      {"state bits cleared, others kept", 2, GWMF_BYPOSITION, 2, 0},
      {"separator refused", 1, GWMF_BYPOSITION | GWMF_DISABLED, 1, GWMF_SEPARATOR},
      {"submenu item refused", 13, GWMF_DISABLED, 3, GWMF_SUBMENU},
      {"submenu items not searched", 21, GWMF_GREYED, 0, 0},
  };
  // Alpha given all of 0xFFFF but the position bit ends with 0xE0, so those are the bits that can
  // be set. On Beta the old disabled bit is replaced by the new state, not added to. The call
  // returns true even when the item is refused or not found, so only the flags show whether
  // anything changed.
  for (const Case& c : cases) {
    CGWMenu menu;
    BuildMenu(&menu);
    EXPECT_TRUE(menu.SetItemState(c.idOrPos, c.flags)) << c.what;
    EXPECT_EQ(menu.GetItemList()->ItemAt(c.item)->m_dwFlags, c.expected) << c.what;
    // Gamma sits in a submenu and must stay as built in each case, above all when its id 21 is
    // asked for.
    EXPECT_EQ(menu.FindItem(21, false, nullptr)->m_dwFlags, GWMF_CHECKED) << c.what;
  }
}

TEST_F(MenuTest, FindItemSearchesSubmenusDepthFirst) {
  CGWMenu menu;
  BuildMenu(&menu);
  EXPECT_EQ(std::u16string(menu.FindItem(31, false, nullptr)->m_szText), u"Omega");
  EXPECT_EQ(std::u16string(menu.FindItem(3, true, nullptr)->m_szText), u"Sub");
  // Positions count separators but stay within one list: the root has 0 to 5, and 6 does not run
  // on into a submenu.
  EXPECT_EQ(menu.FindItem(6, true, nullptr), nullptr);
  EXPECT_EQ(menu.FindItem(0, false, nullptr)->m_dwID, 0u) << "Zero, not the separator";
  EXPECT_EQ(menu.FindItem(99, false, nullptr), nullptr) << "a separator has no id";
  CGWMenuItemList* sub = menu.FindItem(13, false, nullptr)->m_pSubMenu;
  EXPECT_EQ(menu.FindItem(11, false, sub), nullptr) << "only the list given and below";
  // With a list given, the position counts from that list's first item: 1 is Delta and not the
  // root's separator.
  EXPECT_EQ(std::u16string(menu.FindItem(1, true, sub)->m_szText), u"Delta");
}

TEST_F(MenuTest, ItemListsLiveAsLongAsAMenuOrThePopupHoldsThem) {
  CGWPopupMenu* popup = Open();
  CGWMenuItemList* list = popup->GetItemList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetRefCount(), 1) << "the builder's menu is gone";
  EXPECT_EQ(Item(popup, 13)->m_pSubMenu->GetRefCount(), 1);
  EXPECT_EQ(std::u16string(Item(popup, 31)->m_szText), u"Omega");
  // The popup held the last reference to the root list, so list must not be used after this call.
  Ui().ClosePopupMenu();
  EXPECT_FALSE(popup->HasMenu());
  EXPECT_EQ(Ui().GetPopupMenu(), popup) << "the popup stays for the next menu";
}

TEST_F(MenuTest, RootListsArePlacedByTheFlagsAndTurnedAtTheScreenEdges) {
  struct Case {
    uint32_t flags;
    POINT at;
    RECT expected;
  };
  // The list is 38 wide and 99 high. Centring takes off half, rounded down: 100 - 19 = 81 and 100
  // - 49 = 51; it wins over right or bottom alignment when both are set. A list whose far edge
  // reaches 800 or 600 opens the other way: 762 + 38 = 800 turns, 761 + 38 = 799 stays.
  const Case cases[] = {
      {0, {100, 100}, {100, 100, 138, 199}},
      {GWTPM_CENTERX, {100, 100}, {81, 100, 119, 199}},
      {GWTPM_RIGHTALIGN, {100, 100}, {62, 100, 100, 199}},
      {GWTPM_CENTERX | GWTPM_RIGHTALIGN, {100, 100}, {81, 100, 119, 199}},
      {GWTPM_CENTERY, {100, 100}, {100, 51, 138, 150}},
      {GWTPM_BOTTOMALIGN, {100, 300}, {100, 201, 138, 300}},
      {GWTPM_CENTERY | GWTPM_BOTTOMALIGN, {100, 300}, {100, 251, 138, 350}},
      {0, {790, 100}, {752, 100, 790, 199}},  // 10 pixels from the right edge: opens to the left
      {0, {762, 100}, {724, 100, 762, 199}},  // reaching the edge is enough
      {0, {761, 100}, {761, 100, 799, 199}},
      {0, {100, 501}, {100, 402, 138, 501}},
      {0, {100, 500}, {100, 500, 138, 599}},
      {GWTPM_RIGHTALIGN, {10, 10}, {0, 10, 38, 109}},  // held at the left edge
  };
  for (const Case& c : cases) {
    CGWPopupMenu* popup = Open(c.at.x, c.at.y, c.flags);
    const RECT& rc = popup->GetItemList()->m_rc;
    const std::string at =
        std::to_string(c.at.x) + "," + std::to_string(c.at.y) + " flags " + std::to_string(c.flags);
    EXPECT_EQ(rc.left, c.expected.left) << at;
    EXPECT_EQ(rc.top, c.expected.top) << at;
    EXPECT_EQ(rc.right, c.expected.right) << at;
    EXPECT_EQ(rc.bottom, c.expected.bottom) << at;
    EXPECT_EQ(popup->WindowRect().left, rc.left) << at;
    EXPECT_EQ(popup->WindowRect().bottom, rc.bottom) << at;
    // Sub starts below Alpha, the separator and Beta: 18 + 9 + 18 = 45.
    EXPECT_EQ(Item(popup, 13)->m_rc.top, rc.top + 45) << at;
    EXPECT_EQ(Item(popup, 13)->m_rc.right, rc.right) << at;
  }
}

TEST_F(MenuTest, SubmenusOpenBesideTheirItemOnTheSideWithRoom) {
  struct Case {
    const char* what;
    POINT root;
    POINT hover;      // on Sub, then on Deep
    POINT sub, deep;  // top-left corners of the two lists
  };
  // A submenu overlaps its parent list by 12: 100 + 38 - 12 = 126 on the right, 740 - 38 + 12 =
  // 714 on the left. Its top is its item's top unless it would reach 600: 545 + 72 = 617, so it
  // moves up by 72 - 20 = 52 to 493.
  const Case cases[] = {
      {"right", {100, 100}, {110, 150}, {126, 145}, {152, 181}},
      // 778 + 38 + 38 does not stay below 800: to the left, and Deep follows.
      {"left", {740, 100}, {750, 150}, {714, 145}, {688, 181}},
      // Sub's list would reach the bottom: moved up by its height less 20.
      {"lifted", {100, 500}, {110, 550}, {126, 493}, {152, 529}},
  };
  for (const Case& c : cases) {
    CGWPopupMenu* popup = Open(c.root.x, c.root.y, 0);
    FrameAt(c.hover);
    CGWMenuItem* sub = Item(popup, 13);
    ASSERT_TRUE(sub->IsOpen()) << c.what;
    EXPECT_TRUE(sub->IsHighlighted()) << c.what;
    const RECT& s = sub->m_pSubMenu->m_rc;
    EXPECT_EQ(s.left, c.sub.x) << c.what;
    EXPECT_EQ(s.top, c.sub.y) << c.what;
    EXPECT_EQ(s.right - s.left, 38) << c.what;
    EXPECT_EQ(s.bottom - s.top, 72) << c.what;
    // Deep is the third item, 36 to 54 below the top of Sub's list, so 45 is its middle wherever
    // the list was placed.
    FrameAt({s.left + 20, s.top + 45});
    CGWMenuItem* deep = Item(popup, 23);
    ASSERT_TRUE(deep->IsOpen()) << c.what;
    EXPECT_EQ(deep->m_pSubMenu->m_rc.left, c.deep.x) << c.what;
    EXPECT_EQ(deep->m_pSubMenu->m_rc.top, c.deep.y) << c.what;
    EXPECT_TRUE(sub->IsOpen()) << c.what << ": on the way";
  }
}

TEST_F(MenuTest, HoveringMovesTheHighlightAndClosesSubmenusOffTheWay) {
  CGWPopupMenu* popup = Open();
  // Sub's list starts at x 126 and the root ends at 138. The points at x 110 can only hit the
  // root, those at x 150 only the submenu.
  FrameAt({110, 150});  // Sub
  FrameAt({150, 185});  // Deep
  ASSERT_TRUE(Item(popup, 23)->IsOpen());
  FrameAt({150, 150});  // Gamma: Deep closes, Sub stays open
  EXPECT_FALSE(Item(popup, 23)->IsOpen());
  EXPECT_FALSE(Item(popup, 23)->IsHighlighted());
  EXPECT_TRUE(Item(popup, 21)->IsHighlighted());
  EXPECT_TRUE(Item(popup, 13)->IsOpen());
  FrameAt({110, 108});  // Alpha: Sub and all below it close
  EXPECT_TRUE(Item(popup, 11)->IsHighlighted());
  EXPECT_FALSE(Item(popup, 13)->IsOpen());
  EXPECT_FALSE(Item(popup, 13)->IsHighlighted());
  EXPECT_FALSE(Item(popup, 21)->IsHighlighted());
  // Closing also clears the hot item of the closed list, so Gamma is not still hot when Sub opens
  // again.
  EXPECT_EQ(Item(popup, 13)->m_pSubMenu->m_pHot, nullptr);
  FrameAt({110, 190});  // Locked: highlighted, its submenu stays shut
  EXPECT_TRUE(Item(popup, 14)->IsHighlighted());
  EXPECT_FALSE(Item(popup, 14)->IsOpen());
  EXPECT_FALSE(Item(popup, 11)->IsHighlighted());
  EXPECT_EQ(popup->GetItemList()->m_pHot, Item(popup, 14));
}

TEST_F(MenuTest, ClicksPostTheChosenItemToTheOwnerAndClose) {
  struct Case {
    const char* what;
    POINT hover;
    POINT click;
    std::vector<std::string> notes;
    bool open;   // the menu is still shown afterwards
    bool below;  // the click reached the window below
  };
  // A note reads code, id, the item's first word and a flag word. Alpha gives 11, 5 and 49152;
  // Gamma, being checked, gives 49160, which is 8 more. Id 0 and a disabled item close the menu
  // without a note, while a disabled submenu item leaves it open.
  const Case cases[] = {
      {"plain item", {110, 108}, {110, 108}, {"6 11 5 49152"}, false, false},
      {"checked item in a submenu", {110, 150}, {150, 150}, {"6 21 7 49160"}, false, false},
      {"item in a submenu", {110, 150}, {150, 170}, {"6 22 0 49152"}, false, false},
      // No item lies under a separator: the click goes below and the menu loses the activation.
      {"separator", {110, 122}, {110, 122}, {}, false, true},
      {"id 0", {110, 170}, {110, 170}, {}, false, false},
      {"disabled item", {110, 135}, {110, 135}, {}, false, false},
      {"submenu item opens its submenu", {110, 108}, {110, 150}, {}, true, false},
      {"disabled submenu item", {110, 190}, {110, 190}, {}, true, false},
  };
  for (const Case& c : cases) {
    // The owner and the window below serve all the cases, so what they noted in the last one is
    // cleared first.
    m_owner.m_notes.clear();
    m_below->m_events.clear();
    CGWPopupMenu* popup = Open();
    // The frame before the press opens Sub where the case needs it; otherwise (150, 150) would not
    // lie on an item.
    FrameAt(c.hover);
    Press(c.click);
    Release(c.click);
    EXPECT_EQ(m_owner.m_notes, c.notes) << c.what;
    EXPECT_EQ(popup->HasMenu(), c.open) << c.what;
    EXPECT_EQ((popup->GetStyle() & GWS_VISIBLE) != 0, c.open) << c.what;
    if (!c.notes.empty()) {
      EXPECT_EQ(m_owner.m_lastSender, popup) << c.what;
    }
    // When the click went to the window below, that window takes the activation, so the owner is
    // checked only in the other closing cases.
    if (!c.open && !c.below) {
      EXPECT_EQ(Ui().GetActiveWindow(), &m_owner) << c.what << ": the owner is active again";
    }
    if (c.open) {
      EXPECT_EQ(Item(popup, 13)->IsOpen(), std::string(c.what) == "submenu item opens its submenu") << c.what;
    }
    EXPECT_EQ(!m_below->m_events.empty(), c.below) << c.what;
  }
}

TEST_F(MenuTest, TheOwnerMayOpenTheNextMenuFromAChoice) {
  CGWPopupMenu* first = Open();
  // Runs inside the notification, while the first popup is still dealing with the click. Making
  // the new context popup there replaces the first one, and the new menu must survive the rest of
  // that click.
  m_owner.m_answer = [this](uint32_t code, uintptr_t, uintptr_t, uintptr_t) {
    CGWMenu next;
    EXPECT_TRUE(next.Create(&Ui()));
    next.AppendItem(0, 51, u"Next", 0, 0, nullptr);
    EXPECT_TRUE(Ui().TrackPopupMenu(Ui().CreateContextPopup(), &next, 0, 300, 300, 0, &m_owner));
    return int(code == GWPMN_CHOSEN);
  };
  Press({110, 108});
  Release({110, 108});
  // Removed before the second click, or choosing Next would open yet another menu.
  m_owner.m_answer = nullptr;
  EXPECT_EQ(m_owner.m_notes, (std::vector<std::string>{"6 11 5 49152"}));
  CGWPopupMenu* next = Ui().GetPopupMenu();
  // Only the address is compared; first has been replaced and must not be read through.
  ASSERT_NE(next, first);
  ASSERT_TRUE(next->HasMenu());
  EXPECT_EQ(next->GetStyle() & GWS_VISIBLE, GWS_VISIBLE);
  EXPECT_EQ(next->GetItemList()->m_rc.left, 300);
  Press({310, 308});
  Release({310, 308});
  EXPECT_EQ(m_owner.m_notes.back(), "6 51 0 49152");
}

TEST_F(MenuTest, PointsOutsideTheItemsReachTheWindowsBelow) {
  CGWPopupMenu* popup = Open();
  EXPECT_EQ(popup->HitTest({110, 108}), 1);
  // Besides the separator and a point well outside, these are the list's own edge pixels: x 100
  // and 137 of a list from 100 to 138, and y 100, the top line. They belong to no item.
  for (POINT pt : {POINT{100, 108}, POINT{137, 108}, POINT{110, 100}, POINT{110, 122}, POINT{200, 108}}) {
    EXPECT_EQ(popup->HitTest(pt), 0) << pt.x << "," << pt.y;
    EXPECT_EQ(popup->ChildWindowFromPoint(&pt), nullptr) << pt.x << "," << pt.y;
  }
  Press({100, 108});
  Release({100, 108});
  EXPECT_EQ(m_below->m_events, (std::vector<std::string>{"down 1 60,68", "up 1 60,68"}));
  EXPECT_FALSE(popup->HasMenu()) << "the activation moved away";
  EXPECT_TRUE(m_owner.m_notes.empty());
}

TEST_F(MenuTest, AWindowActivatedWhileTheMenuClosesLosesTheActivationAgain) {
  uitest::LogWindow* other = Make("other", Desktop(), {400, 40, 480, 80}, GWS_VISIBLE);
  uitest::LogWindow* owner = Make("owner", Desktop(), {400, 100, 480, 140}, GWS_VISIBLE);
  Ui().ActivateWindow(owner);
  CGWMenu menu;
  BuildMenu(&menu);
  ASSERT_TRUE(Ui().TrackPopupMenu(Ui().CreateContextPopup(), &menu, kReactivate, 100, 100, 0, owner));
  // Cleared after the menu is up, so the log starts with the activation of other.
  m_log.clear();
  Ui().ActivateWindow(other);
  EXPECT_EQ(Ui().GetActiveWindow(), other);
  // Activating other closes the menu, which first hands the activation and focus back to owner.
  // Only then does owner lose both, so it appears twice before other has the focus.
  EXPECT_EQ(m_log, (std::vector<std::string>{"owner:activate", "owner:setfocus", "owner:deactivate",
                                             "other:activate", "owner:killfocus", "other:setfocus"}));
}

TEST_F(MenuTest, RefusedTracksKeepThePopupMenu) {
  CGWPopupMenu* popup = Open();
  // Never created, so it has no item list to show.
  CGWMenu empty;
  auto* loose = new CGWPopupMenu;  // never created
  struct Case {
    const char* what;
    CGWPopupMenu* popup;
    CGWMenu* menu;
  };
  const Case cases[] = {
      {"no popup", nullptr, &empty},
      {"no menu", popup, nullptr},
      {"menu without a list", popup, &empty},
      {"popup not created", loose, &empty},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Ui().TrackPopupMenu(c.popup, c.menu, 0, 100, 100, 0, &m_owner)) << c.what;
    EXPECT_EQ(Ui().GetPopupMenu(), popup) << c.what;
  }
  EXPECT_FALSE(popup->HasMenu()) << "the open menu was closed first";
  // Tracking refused this popup, so it still belongs to the test.
  delete loose;
  EXPECT_TRUE(Ui().DestroyPopupMenu(nullptr));
  EXPECT_EQ(Ui().GetPopupMenu(), popup);
}

TEST_F(MenuTest, ANewContextPopupReplacesTheOldOne) {
  CGWPopupMenu* first = Open();
  // Counted while the first popup exists; an equal count afterwards means one popup went and one
  // came.
  const size_t children = Desktop()->GetChildren().size();
  CGWPopupMenu* second = Ui().CreateContextPopup();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Ui().GetPopupMenu(), second);
  EXPECT_EQ(Desktop()->GetChildren().size(), children) << "the first was destroyed";
  EXPECT_EQ(second->GetParent(), Desktop());
  // The desktop is the owner until a menu is tracked for another window.
  EXPECT_EQ(second->GetOwner(), Desktop());
  EXPECT_EQ(second->GetStyle() & (GWS_POPUP | GWS_VISIBLE), GWS_POPUP | GWS_VISIBLE);
  EXPECT_EQ(second->Text(), u"context popup");
  (void)first;
}

TEST_F(MenuTest, DestroyingTheOwnerClosesItsMenu) {
  uitest::LogWindow* owner = Make("owner", Desktop(), {400, 100, 480, 140}, GWS_VISIBLE);
  CGWMenu menu;
  BuildMenu(&menu);
  CGWPopupMenu* popup = Ui().CreateContextPopup();
  ASSERT_TRUE(Ui().TrackPopupMenu(popup, &menu, kReactivate, 100, 100, 0, owner));
  // Destroying the owner has to close the menu and give the popup back to the desktop, or the
  // popup would keep a pointer to a destroyed window.
  owner->DestroyWindow();
  EXPECT_FALSE(popup->HasMenu());
  EXPECT_EQ(popup->GetOwner(), Desktop());
  // Alpha was here. With the menu closed the press and the release both go to m_below, which makes
  // two events.
  Press({110, 108});
  Release({110, 108});
  EXPECT_EQ(m_below->m_events.size(), 2u) << "the click went below; nothing reached the destroyed owner";
}

}  // namespace
