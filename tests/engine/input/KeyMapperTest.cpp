// Key maps over the scripted input chain: bindings that share a key,
// auto-repeat and double clicks at the system's timings, groups, and the
// key texts of the configuration file.
#include "Dx8_CNKeyMapperManager.h"

#include "AssertRecorder.h"
#include "InputSteps.h"
#include "FolderWrites.h"
#include "ScratchFolder.h"
#include "Sys_CIniFile.h"
#include "Sys_CustomAssert.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using qvk::NKEYMOD_ALT;
using qvk::NKEYMOD_ANY;
using qvk::NKEYMOD_CTRL;
using qvk::NKEYMOD_SHIFT;

// Runs a key mapper with a fixed set of default bindings on top of the scripted key-state manager.
// Each step sets keys, takes a sample and then updates the mapper through its manager, which turns
// the sample into a state per key map id. Changing a binding also moves its registration in the
// key-state manager, and those registrations decide which of several bindings on one key may fire.
// Saving and loading write the bindings as key texts and read them back. The last tests check the
// text conversion and the manager without the fixture.
constexpr uint32_t kGroupText = 1;

// Letters are typing keys; everything else is in no group.
uint32_t GroupOf(uint16_t wKey, uint16_t) {
  // Compares scan codes, not letters: the range 16 (Q) to 45 (X) takes in A at 30 but also Return
  // at 28.
  return wKey >= DIK_Q && wKey <= DIK_X ? kGroupText : 0;
}

// The values index the mapper's entries, so they run from 0 without gaps.
enum : int32_t { kJump, kDash, kMenu, kShot, kNoName, kAnyA, kRepeat, kDouble, kLeftClick };

// Rows with the same id fill that entry's slots in order: Jump gets A in slot 0 and Shift+A in
// slot 1. An entry has three slots, and the row with id -1 ends the table.
const qvk::NKeyMapDef kDefaults[] = {
    {kJump, DIK_A, 0, 0, "Jump"},
    {kJump, DIK_A, NKEYMOD_SHIFT, 0, nullptr},
    {kDash, DIK_A, NKEYMOD_CTRL, 0, "Dash"},
    {kMenu, DIK_ESCAPE, 0, 0, "Menu"},
    {kMenu, DIK_F1, 0, 0, "Menu2"},
    {kShot, DIK_SPACE, NKEYMOD_ALT, 0, "Shot"},
    {kNoName, DIK_E, 0, 0, nullptr},
    {kAnyA, DIK_W, NKEYMOD_ANY, 0, "Any"},
    {kRepeat, DIK_D, 0, qvk::NKEYMAP_OPT_REPEAT, "Repeat"},
    {kDouble, DIK_S, 0, qvk::NKEYMAP_OPT_DBLCLK | qvk::NKEYMAP_OPT_NOSEARCH, "Double"},
    {kLeftClick, qvk::NDIKEX_MSBTNL, 0, qvk::NKEYMAP_OPT_DBLCLK, "Click"},
    {-1, 0, 0, 0, nullptr},
};

class KeyMapperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvk::NSetAssertOptions(qvk::NASSERT_OPT_NO_MESSAGEBOX | qvk::NASSERT_OPT_NO_CLIPBOARD);
    mapper_ = qvk::TNref_ptr<qvk::CNKeyMapper>(new qvk::CNKeyMapper);
    mapper_->Create(&steps_.KeyMapMan(), kDefaults, GroupOf);
    ASSERT_TRUE(manager_.AddKeyMapper(2, mapper_));
    // The mapper does not update before a first sample exists, so one idle step gives the tests a
    // baseline with all keys up.
    steps_.Step();
    manager_.UpdateAll(0);
  }
  // One step with the given keys going down (true) or up (false) first.
  void Step(std::initializer_list<std::pair<BYTE, bool>> keys = {}, uint32_t elapsed = 16,
            uint32_t mask = 0) {
    // Key events go in before the sample and the update comes after it, so a test sees the result
    // of this very step. Groups in the mask are reset by that update.
    for (const auto& [key, down] : keys) layer::headless::DeviceKey(key, down);
    steps_.Step(elapsed);
    manager_.UpdateAll(mask);
  }
  uint8_t State(int32_t id, int index) const {
    // This is the state of the whole entry, in which the slots are combined; the output of one
    // slot is read through GetKeyMapEntry.
    return mapper_->GetKeyMapState(static_cast<uint16_t>(id))[index];
  }
  bool Pressed(int32_t id) const { return State(id, qvk::NKMS_PRESSED) == 0x80; }

  // Has to stand before manager_, which is built with a pointer to its key-state manager.
  InputSteps steps_;
  qvk::CNKeyMapperManager manager_{&steps_.KeyMapMan()};
  qvk::TNref_ptr<qvk::CNKeyMapper> mapper_;
};

TEST_F(KeyMapperTest, DefaultsFillSlotsAndRegisterTheirKeys) {
  // One more than the highest id in the defaults, kLeftClick = 8.
  ASSERT_EQ(mapper_->GetKeyMapIDMax(), 9u);
  const qvk::NKeyMapEntry* jump = mapper_->GetKeyMapEntry(kJump);
  ASSERT_NE(jump, nullptr);
  EXPECT_STREQ(jump->m_pszName, "Jump");
  EXPECT_EQ(jump->m_Slot[1].m_wKey, DIK_A);
  EXPECT_EQ(jump->m_Slot[1].m_wFlags, NKEYMOD_SHIFT);
  // Jump has two default rows, so its third slot is unassigned: key 0 and position -1.
  EXPECT_EQ(jump->m_Slot[2].m_wKey, 0);
  EXPECT_EQ(jump->m_Slot[2].m_nX, -1);
  EXPECT_EQ(jump->m_Slot[0].m_dwMask, kGroupText);
  // Three modifier sets share A: none and Shift from Jump, Ctrl from Dash.
  EXPECT_EQ(steps_.KeyMapMan().GetKeyCnf(DIK_A).m_nKeyRegNum, 3);
  EXPECT_EQ(steps_.KeyMapMan().GetKeyCnf(DIK_W).m_nKeyRegNum, 0);  // any-modifier binding
  EXPECT_EQ(mapper_->GetKeyMapEntry(kDouble)->m_dwOption,
            qvk::NKEYMAP_OPT_DBLCLK | qvk::NKEYMAP_OPT_NOSEARCH);
  EXPECT_EQ(manager_.GetKeyMapper(2), mapper_.Get());
  EXPECT_EQ(manager_.GetKeyMapper(3), nullptr);
}

TEST_F(KeyMapperTest, ModifiersPickTheBindingThatClaimsThem) {
  // A with Shift held: the Shift+A slot fires, the plain A slot does not.
  Step({{DIK_LSHIFT, true}, {DIK_A, true}});
  // One firing slot is enough for the entry to count as pressed.
  EXPECT_TRUE(Pressed(kJump));
  EXPECT_EQ(mapper_->GetKeyMapEntry(kJump)->m_Slot[0].m_byOutput[qvk::NKMS_PRESSED], 0);
  EXPECT_EQ(mapper_->GetKeyMapEntry(kJump)->m_Slot[1].m_byOutput[qvk::NKMS_PRESSED], 0x80);
  EXPECT_FALSE(Pressed(kDash));
  Step({{DIK_A, false}, {DIK_LSHIFT, false}});

  // Ctrl+A fires with Shift+Ctrl held while nothing claims Shift+Ctrl+A; the
  // Shift+A binding claims the key, so it does not.
  Step({{DIK_LSHIFT, true}, {DIK_RCONTROL, true}, {DIK_A, true}});
  EXPECT_FALSE(Pressed(kDash));
  Step({{DIK_A, false}});
  // Key 0 unassigns the slot and takes Shift+A out of the registrations. Shift is then claimed by
  // nothing on A, so Ctrl+A may fire with Shift held, while plain A still gives way to the claimed
  // Ctrl.
  mapper_->SetKey(kJump, 1, 0, 0);
  // A was let go in the step before, because a binding needs a new press edge to show as pressed.
  Step({{DIK_A, true}});
  EXPECT_TRUE(Pressed(kDash));
  EXPECT_FALSE(Pressed(kJump));
  Step({{DIK_A, false}});
  // An exact match for the held modifiers now exists, and it takes the key from Dash.
  mapper_->SetKey(kMenu, 2, DIK_A, NKEYMOD_SHIFT | NKEYMOD_CTRL);
  Step({{DIK_A, true}});
  EXPECT_FALSE(Pressed(kDash));
  EXPECT_TRUE(Pressed(kMenu));
  Step({{DIK_A, false}, {DIK_LSHIFT, false}, {DIK_RCONTROL, false}});

  // Any modifiers: W fires alone and with Alt and Ctrl held.
  Step({{DIK_W, true}});
  EXPECT_TRUE(Pressed(kAnyA));
  Step({{DIK_W, false}, {DIK_LMENU, true}, {DIK_LCONTROL, true}});
  Step({{DIK_W, true}});
  EXPECT_TRUE(Pressed(kAnyA));
}

TEST_F(KeyMapperTest, RepeatStartsOneDelayAfterThePressThenEveryInterval) {
  const uint32_t delay = steps_.KeyMapMan().GetRepeatDelay(),
                 interval = steps_.KeyMapMan().GetRepeatInterval();
  ASSERT_EQ(delay, 500u);    // the layer's keyboard delay setting 1
  ASSERT_EQ(interval, 28u);  // its speed setting 31
  Step({{DIK_D, true}});
  EXPECT_TRUE(Pressed(kRepeat));
  EXPECT_EQ(State(kRepeat, qvk::NKMS_REPEAT), 0);
  // Exactly 500 after the press is not enough, the limit has to be exceeded. The step of 1 below
  // brings it to 501 and the first repeat.
  Step({}, delay);
  EXPECT_EQ(State(kRepeat, qvk::NKMS_REPEAT), 0);  // not more than the delay yet
  Step({}, 1);
  EXPECT_EQ(State(kRepeat, qvk::NKMS_REPEAT), 0x80);
  EXPECT_FALSE(Pressed(kRepeat));
  // The interval works the same way, counted from the last repeat: nothing at 28, a repeat at 29.
  Step({}, interval);
  EXPECT_EQ(State(kRepeat, qvk::NKMS_REPEAT), 0);
  Step({}, 1);
  EXPECT_EQ(State(kRepeat, qvk::NKMS_REPEAT), 0x80);
  Step({}, interval + 1);
  EXPECT_EQ(State(kRepeat, qvk::NKMS_REPEAT), 0x80);
  // Enough time passes for another repeat, but the key is up in this sample, so the release wins.
  Step({{DIK_D, false}}, delay + 1);
  EXPECT_EQ(State(kRepeat, qvk::NKMS_REPEAT), 0);
  EXPECT_EQ(State(kRepeat, qvk::NKMS_RELEASED), 0x80);
  Step({{DIK_D, true}}, interval + 1);  // a new press waits for the delay again
  // 29 after the new press would be enough for an interval but not for the delay of 500.
  Step({}, interval + 1);
  EXPECT_EQ(State(kRepeat, qvk::NKMS_REPEAT), 0);
}

TEST_F(KeyMapperTest, DoubleClickShowsInTheSecondReleaseStepOnly) {
  std::vector<uint8_t> seen;
  // Ends with a third press to show that the flag lasts for one step.
  for (bool down : {true, false, true, false, true}) {
    Step({{DIK_S, down}});
    seen.push_back(State(kDouble, qvk::NKMS_DBLCLK));
  }
  EXPECT_EQ(seen, (std::vector<uint8_t>{0, 0, 0, 0x80, 0}));

  // A release away from the first press changes nothing: the sequence stays
  // at its first press, so only the next release near it counts as the first.
  Step({{DIK_S, false}}, steps_.KeyMapMan().GetDblClkTime() + 1);
  seen.clear();
  const int x = 300, away = 300 + 50;
  // Counted out: press, ignored release away, press, first release, second press, second release.
  // The flag therefore comes in the sixth step, not in the fourth.
  for (auto [down, mouseX] :
       {std::pair{true, x}, {false, away}, {true, x}, {false, x}, {true, x}, {false, x}}) {
    steps_.MoveMouse(mouseX, 40);
    layer::headless::DeviceMouseButton(0, down);
    Step();
    seen.push_back(State(kLeftClick, qvk::NKMS_DBLCLK));
  }
  EXPECT_EQ(seen, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0x80}));
}

TEST_F(KeyMapperTest, GroupsResetByTheUpdateMaskAndByResetByMask) {
  // A lies in the text group and Escape in none, so this update resets Jump and leaves Menu alone.
  Step({{DIK_A, true}, {DIK_ESCAPE, true}}, 16, kGroupText);
  EXPECT_FALSE(Pressed(kJump));  // A is a typing key
  EXPECT_TRUE(Pressed(kMenu));
  Step({{DIK_A, false}});
  // Without the mask a new press of A works at once; the reset left no lasting block.
  Step({{DIK_A, true}});
  EXPECT_TRUE(Pressed(kJump));
  // Acts at once, without an update. Menu stays down because its key has no group.
  mapper_->ResetByMask(kGroupText);
  EXPECT_EQ(State(kJump, qvk::NKMS_DOWN), 0);
  EXPECT_EQ(State(kMenu, qvk::NKMS_DOWN), 0x80);
  // Clears one entry by its id, whatever its group.
  mapper_->ClearKeyMapState(kMenu);
  EXPECT_EQ(State(kMenu, qvk::NKMS_DOWN), 0);
}

TEST_F(KeyMapperTest, FindKeyMapsListsBindingsOfACombination) {
  std::vector<qvk::NKeyMapRef> found;
  // The return value is the number of matches; the list is optional, as the calls with nullptr
  // show.
  EXPECT_EQ(mapper_->FindKeyMaps(DIK_A, NKEYMOD_SHIFT, &found), 1);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].m_wKeyMapID, kJump);
  EXPECT_EQ(found[0].m_nSlot, 1);
  EXPECT_EQ(mapper_->FindKeyMaps(DIK_W, 0, nullptr), 1);  // flags compare without the any bit
  EXPECT_EQ(mapper_->FindKeyMaps(DIK_S, 0, nullptr), 0);  // left out of searches
  EXPECT_EQ(mapper_->FindKeyMaps(DIK_A, NKEYMOD_ALT, nullptr), 0);
  testsupport::ExpectAssert("Dx8_CNKeyMapper.cpp: wKey != NDIKEX_NONE");
  // Unassigned slots hold key 0, so a search for it is refused with an assertion and finds
  // nothing.
  EXPECT_EQ(mapper_->FindKeyMaps(0, 0, nullptr), 0);
}

TEST_F(KeyMapperTest, SetKeyMovesRegistrationsAndResetRestoresDefaults) {
  mapper_->SetKey(kDash, 0, DIK_X, NKEYMOD_ALT);
  // The old Ctrl+A registration is gone and Alt+X has come in its place, so A drops from three
  // sets to two.
  EXPECT_EQ(steps_.KeyMapMan().GetKeyCnf(DIK_A).m_nKeyRegNum, 2);
  EXPECT_EQ(steps_.KeyMapMan().GetKeyCnf(DIK_X).m_Pair[0].m_wFlags, NKEYMOD_ALT);
  // The group is worked out again for the new key: X is the last scan code GroupOf accepts.
  EXPECT_EQ(mapper_->GetKeyMapEntry(kDash)->m_Slot[0].m_dwMask, kGroupText);
  manager_.ResetAllKeys();
  EXPECT_EQ(mapper_->GetKeyMapEntry(kDash)->m_Slot[0].m_wKey, DIK_A);
  EXPECT_EQ(steps_.KeyMapMan().GetKeyCnf(DIK_X).m_nKeyRegNum, 0);
  EXPECT_EQ(steps_.KeyMapMan().GetKeyCnf(DIK_A).m_nKeyRegNum, 3);

  testsupport::ExpectAssert("Dx8_CNKeyMapper.cpp: idx >= 0 && idx < 3");
  testsupport::ExpectAssert("Dx8_CNKeyMapper.cpp: wKeyMapID < GetKeyMapIDMax()", 2);
  // Slots run from 0 to 2, so index 3 trips the first assertion. The two calls with id 99 account
  // for the second.
  mapper_->SetKey(kDash, 3, DIK_X, 0);
  EXPECT_EQ(mapper_->GetKeyMapEntry(99), nullptr);
  // For an unknown id the result can still be indexed and reads as a key that is up, unlike
  // GetKeyMapEntry, which gives null.
  EXPECT_EQ(mapper_->GetKeyMapState(99)[qvk::NKMS_DOWN], 0);
}

// A file that cannot be opened gives an empty string, which then fails the comparison in the test.
std::string ReadText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST_F(KeyMapperTest, BindingsRoundTripAsKeyTexts) {
  ScratchFolder folder;
  const std::string path = (folder.Path() / "keyconfig.ini").string();
  mapper_->SetKey(kJump, 1, DIK_F1, NKEYMOD_SHIFT | NKEYMOD_CTRL);
  mapper_->SetKey(kShot, 0, 0, 0);
  mapper_->SetKey(kRepeat, 2, qvk::NDIKEX_JS1_BTN1 + 2, NKEYMOD_ALT);
  {
    std::ofstream stale(path);
    stale << "[Keys]\r\nMenu=F2\r\n";  // back to defaults: the key goes
  }
  // Starts watching after the stale file is written, so that write is not counted.
  FolderWrites writes(folder.Path());
  manager_.SaveAll(path.c_str(), "Keys");
  EXPECT_EQ(writes.Of("keyconfig.ini"), 1) << "one write for the whole save";
  // A star marks a slot still at its default and NONE one that was unassigned. Entries entirely at
  // their defaults, such as Dash, get no line at all.
  EXPECT_EQ(ReadText(path),
            "[Keys]\r\nJump=*|SHIFT+CTRL+F1|*\r\nShot=NONE|*|*\r\nRepeat=*|*|ALT+JS1_BTN3\r\n");

  // Back to the defaults first, so that the values checked below can come from the file alone.
  manager_.ResetAllKeys();
  manager_.LoadAll(path.c_str(), "Keys");
  EXPECT_EQ(mapper_->GetKeyMapEntry(kJump)->m_Slot[1].m_wKey, DIK_F1);
  EXPECT_EQ(mapper_->GetKeyMapEntry(kJump)->m_Slot[1].m_wFlags, NKEYMOD_SHIFT | NKEYMOD_CTRL);
  EXPECT_EQ(mapper_->GetKeyMapEntry(kShot)->m_Slot[0].m_wKey, 0);
  EXPECT_EQ(mapper_->GetKeyMapEntry(kRepeat)->m_Slot[2].m_wKey, qvk::NDIKEX_JS1_BTN1 + 2);
  // Loading NONE also removes the registration of the default Alt+Space.
  EXPECT_EQ(steps_.KeyMapMan().GetKeyCnf(DIK_SPACE).m_nKeyRegNum, 0);
}

TEST_F(KeyMapperTest, LoadedTextsFollowTheKeyTextRules) {
  ScratchFolder folder;
  const std::string path = (folder.Path() / "keyconfig.ini").string();
  {
    std::ofstream file(path);
    file << "[Keys]\n"
            "Jump=shift+ctrl+f1|*|NONE\n"  // slot 2 was unassigned already
            "Dash=  CTRL+ALT\n"            // only modifiers: key 0, flags 6
            "Menu=|ESC\n"                  // an empty first text ends the entry
            "Shot=nokey+a\n"               // no key named: key 0, flags 0
            "Any=alt+SHIFT+RETURN+ignored|x54\n"
            "Double=\n";
  }
  testsupport::ExpectAssert("Dx8_NKeyName.cpp: !\"unknown key name\"");  // "nokey"
  manager_.LoadAll(path.c_str(), "Keys");
  const qvk::NKeyMapEntry* jump = mapper_->GetKeyMapEntry(kJump);
  EXPECT_EQ(jump->m_Slot[0].m_wKey, DIK_F1);
  EXPECT_EQ(jump->m_Slot[0].m_wFlags, NKEYMOD_SHIFT | NKEYMOD_CTRL);
  // The star leaves the default Shift+A in place.
  EXPECT_EQ(jump->m_Slot[1].m_wFlags, NKEYMOD_SHIFT);
  EXPECT_EQ(jump->m_Slot[2].m_wKey, 0);
  EXPECT_EQ(mapper_->GetKeyMapEntry(kDash)->m_Slot[0].m_wKey, 0);
  EXPECT_EQ(mapper_->GetKeyMapEntry(kDash)->m_Slot[0].m_wFlags, NKEYMOD_CTRL | NKEYMOD_ALT);
  // Nothing after the empty first text is read: Escape and F1 are the defaults, and no slot was
  // cleared.
  EXPECT_EQ(mapper_->GetKeyMapEntry(kMenu)->m_Slot[0].m_wKey, DIK_ESCAPE);
  EXPECT_EQ(mapper_->GetKeyMapEntry(kMenu)->m_Slot[1].m_wKey, DIK_F1);
  // The unknown name asserts and ends the text, so the a behind it is not taken as the key.
  EXPECT_EQ(mapper_->GetKeyMapEntry(kShot)->m_Slot[0].m_wKey, 0);
  EXPECT_EQ(mapper_->GetKeyMapEntry(kShot)->m_Slot[0].m_wFlags, 0);
  const qvk::NKeyMapEntry* any = mapper_->GetKeyMapEntry(kAnyA);
  EXPECT_EQ(any->m_Slot[0].m_wKey, DIK_RETURN);
  // Modifiers may come in either order and letter case. The loaded flags replace the default
  // any-modifier flag, and text after the key name is dropped.
  EXPECT_EQ(any->m_Slot[0].m_wFlags, NKEYMOD_SHIFT | NKEYMOD_ALT);
  EXPECT_EQ(any->m_Slot[1].m_wKey, 0x54);
  EXPECT_EQ(mapper_->GetKeyMapEntry(kDouble)->m_Slot[0].m_wKey, DIK_S);
  EXPECT_EQ(steps_.KeyMapMan().GetKeyCnf(DIK_A).m_nKeyRegNum, 1);  // only Jump's Shift+A is left on A
}

TEST(KeyComboText, TextsOfKeysAndModifiers) {
  char text[256];
  // Flags 5 are Shift (1) and Alt (4). Key 0 becomes NONE and loses its modifiers, and bits above
  // the three modifiers, as in 15 and 8, are not written.
  const std::tuple<uint16_t, uint16_t, const char*> cases[] = {
      {30, 5, "SHIFT+ALT+a"},
      {0, 7, "NONE"},
      {DIK_F12, 15, "SHIFT+CTRL+ALT+F12"},
      {DIK_PAUSE, 8, "PAUSE"},
  };
  for (const auto& [key, flags, expected] : cases) {
    qvk::NKeyComboToText(text, sizeof(text), key, flags);
    EXPECT_STREQ(text, expected);
    // 99 is not an expected result, so an output the parser leaves alone would be noticed.
    uint16_t parsedKey = 99, parsedFlags = 99;
    qvk::NParseKeyCombo(text, &parsedKey, &parsedFlags);
    EXPECT_EQ(parsedKey, key);
    // Reading back gives just the three modifier bits, 15 & 7 = 7, and none for NONE.
    EXPECT_EQ(parsedFlags, key == 0 ? 0 : flags & 7);
  }
  // The combined Ctrl key writes as the modifier's name and so reads back as
  // a modifier with no key.
  qvk::NKeyComboToText(text, sizeof(text), qvk::NDIKEX_CTRL, 0);
  EXPECT_STREQ(text, "CTRL");
  uint16_t key = 99, flags = 99;
  // The blank and the empty part before the plus are skipped.
  qvk::NParseKeyCombo(" +ctrl", &key, &flags);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(flags, NKEYMOD_CTRL);
  // Seven bytes hold six characters and the terminator.
  qvk::NKeyComboToText(text, 7, DIK_A, NKEYMOD_SHIFT | NKEYMOD_CTRL);
  EXPECT_STREQ(text, "SHIFT+");  // cut to the buffer, terminated
}

TEST(KeyMapperManager, NothingUpdatesBeforeTheFirstSampleAndIdsAreUnique) {
  qvk::NSetAssertOptions(qvk::NASSERT_OPT_NO_MESSAGEBOX | qvk::NASSERT_OPT_NO_CLIPBOARD);
  InputWindow window;
  qvk::CNKeyMapManager keyMapMan;
  keyMapMan.Init(window.Handle(), nullptr);
  qvk::CNKeyMapperManager manager(&keyMapMan);
  qvk::TNref_ptr<qvk::CNKeyMapper> mapper(new qvk::CNKeyMapper);
  mapper->Create(&keyMapMan, kDefaults, nullptr);
  ASSERT_TRUE(manager.AddKeyMapper(1, mapper));
  // The test's pointer and the manager's each hold one reference.
  EXPECT_EQ(mapper.GetHolder()->GetRefCount(), 2u);
  mapper->SetKey(kJump, 0, 0, 0);
  qvk::NKeyMapEntry* entry = const_cast<qvk::NKeyMapEntry*>(mapper->GetKeyMapEntry(kJump));
  // A marker set by hand. No key is down, so an update that really ran would clear it; without a
  // first sample it must survive.
  entry->m_byState[qvk::NKMS_DOWN] = 0x80;
  manager.UpdateAll(0);
  EXPECT_EQ(entry->m_byState[qvk::NKMS_DOWN], 0x80);  // untouched

  testsupport::ExpectAssert("Dx8_CNKeyMapperManager.cpp: pr.second == true");
  // Id 1 is taken, so the second mapper is refused with an assertion and false.
  EXPECT_FALSE(manager.AddKeyMapper(1, qvk::TNref_ptr<qvk::CNKeyMapper>(new qvk::CNKeyMapper)));
}

}  // namespace
