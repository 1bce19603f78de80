// An inventory item dropped onto a line of the macro editor: the drop rule
// answers the line under the pointer, and the line takes the item's use as
// text without anything going to the server.
#include "../items/InventoryFixture.h"

#include "CGWMacroEditFrame.h"
#include "CGWPlayWindows.h"

namespace {

using namespace inventorytest;

// Checks a drop in steps: which window lies under the pointer, which action and line are offered
// for the item there, then the drop itself. SetUp names the two items, since the text written into
// a line quotes the name, and shows the editor beside the inventory. The tests either follow the
// steps through to the written text or try the places and sources that must be refused.
constexpr uint32_t kMacroLine = 0x100000;

POINT Centre(const CGWBase& w) {
  RECT rc;
  w.GetWindowRect(&rc);
  return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

class MacroLineDrop : public InventoryFrame {
 protected:
  void SetUp() override {
    InventoryFrame::SetUp();
    own->m_pItems->FindByKey(ToKey(kSword))->SetName(u"鉄の剣");
    own->m_pItems->FindByKey(ToKey(kPotion))->SetName(u"傷薬");
    // The cast keeps a null pointer null, so the check below still catches a missing window.
    edit = static_cast<CGWMacroEditFrame*>(manager->GetPlayWindow(kWndMacroEdit));
    ASSERT_NE(edit, nullptr);
    manager->ShowMacroEditFrm(3);
    // Clear of the inventory, which would lie over it.
    edit->SetWindowPos(0, 380, 0, 0, GW_SWP_NOSIZE);
  }
  static t_ItemKey ToKey(const uint32_t (&words)[4]) {
    t_ItemKey key;
    std::copy(words, words + 4, key.m_adwWords);
    return key;
  }
  // The child found is used unchecked, so k must be a line that exists; the tests use 0 to 4.
  CGWBase& Line(int k) { return *edit->FindChildByCtrlID(CGWMacroEditFrame::kFirstLineId + uint32_t(k)); }
  std::u16string LineText(int k) {
    // A control of another class gives "?", which no expected text matches.
    auto* box = dynamic_cast<CGWEditCtrl*>(&Line(k));
    return box != nullptr ? box->CGWTextEditBox::GetText() : u"?";
  }

  CGWMacroEditFrame* edit = nullptr;
};

TEST_F(MacroLineDrop, AnItemDroppedOnALineWritesItsUseThereAndSendsNothing) {
  const struct {
    int index;  // in the inventory's page
    const uint32_t* key;
    int line;
    std::u16string text;
  } cases[] = {
      {0, kSword, 0, u"/useitem [鉄の剣]"},
      {1, kPotion, 2, u"/useitem [傷薬]"},  // a stack asks no count
      {0, kSword, 4, u"/useitem [鉄の剣]"},
  };
  for (const auto& c : cases) {
    const POINT at = Centre(Line(c.line));
    uint32_t action = 0;
    // -1 is no line, so the 0 expected in the first case must have been written by the call.
    int32_t slot = -1;
    MouseAt(at);
    ASSERT_EQ(manager->GetItemDropTarget(&at, kWndInventory), int32_t(kWndMacroEdit)) << "line " << c.line;
    ASSERT_TRUE(manager->GetItemDropAction(c.key, kWndInventory, kWndMacroEdit, &at, &action, &slot));
    EXPECT_EQ(action, kMacroLine);
    EXPECT_EQ(slot, c.line);
    DropAt(c.index, at);
    EXPECT_EQ(LineText(c.line), c.text);
  }
  EXPECT_EQ(LineText(1), u"") << "the lines between keep their text";
  EXPECT_EQ(LineText(3), u"");
  for (uint16_t type : {84, 85, 86}) EXPECT_TRUE(Sent(type).empty()) << "nothing sent: " << type;
}

TEST_F(MacroLineDrop, OffTheLinesOrWithTheEditorHiddenTheDropIsRefused) {
  const POINT name = Centre(*edit->FindChildByCtrlID(CGWMacroEditFrame::kNameId));
  uint32_t action = 0;
  // Starts at 0, so the -1 and the action's 0xFFFFFFFF below show that a refusal writes both
  // outputs.
  int32_t slot = 0;
  MouseAt(name);
  ASSERT_EQ(manager->GetItemDropTarget(&name, kWndInventory), int32_t(kWndMacroEdit));
  EXPECT_FALSE(manager->GetItemDropAction(kSword, kWndInventory, kWndMacroEdit, &name, &action, &slot))
      << "the name box is no line";
  EXPECT_EQ(action, 0xFFFFFFFFu);
  EXPECT_EQ(slot, -1);
  DropAt(0, name);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(LineText(k), u"") << "line " << k;

  // The point is taken while the editor is still shown, before the 0 below hides it.
  const POINT line = Centre(Line(1));
  manager->ShowMacroEditFrm(0);
  EXPECT_FALSE(manager->GetItemDropAction(kSword, kWndInventory, kWndMacroEdit, &line, &action, &slot))
      << "a hidden editor has no line";
  EXPECT_NE(manager->GetItemDropTarget(&line, kWndInventory), int32_t(kWndMacroEdit));
}

TEST_F(MacroLineDrop, AnEquippedItemHasNoPlaceOnALine) {
  const POINT at = Centre(Line(0));
  MouseAt(at);
  EXPECT_EQ(manager->GetItemDropTarget(&at, 3), -1) << "the equipment's targets leave the editor out";
  // Naming the editor outright does not help: the action is refused too, here without places for
  // its outputs.
  EXPECT_FALSE(manager->GetItemDropAction(kHelm, 3, kWndMacroEdit, &at, nullptr, nullptr));
}

}  // namespace
