// The item, equipment and technique chat commands in a running game: each
// finds what it names among the own items, equipment and techniques, sends
// the UI request with it, or says the refusal that stands for what is
// missing.
#include "InventoryFixture.h"

#include "CPlayHooksCl.h"
#include "CTechListCl.h"
#include "CUIRequestCl.h"
#include "Chat/CChatCommandSet.h"
#include "NetRequestLink.h"
#include "t_TechRecord.h"

#include <string>
#include <vector>

namespace {

using namespace inventorytest;

// Types chat lines into a running game and checks either the refusal printed or the bytes of the
// request sent. Commands look things up by name, so SetUp names the items, the techniques and a
// second character before a test runs. Sent requests share one link that stays busy until its
// answer; since no server answers here, Answered frees it between two commands that are both meant
// to go out.
constexpr uint64_t kMateId = 0xC000000100000002ull;
constexpr uint32_t kHealId = 501, kGuardId = 502;

// Each refusal's text is "r" and its number.
std::vector<zorvtest::Sms2Message> RefusalTexts() {
  std::vector<zorvtest::Sms2Message> texts;
  for (uint32_t n : {1041u, 1042u, 1043u, 1044u, 1045u, 1046u, 1047u, 1048u, 1049u, 1050u, 1051u, 1052u, 1058u}) {
    std::u16string text = u"r";
    // Takes the four digits from the left: 1042 gives 1, 0, 4 and 2 with d at 1000, 100, 10 and 1,
    // so the text is r1042.
    for (uint32_t d = 1000; d > 0; d /= 10) text += static_cast<char16_t>(u'0' + n / d % 10);
    texts.push_back({n, text});
  }
  return texts;
}

class ItemChatCommands : public InventoryFrame {
 protected:
  ItemChatCommands() : InventoryFrame(RefusalTexts()) {}
  void SetUp() override {
    InventoryFrame::SetUp();
    game->m_pChatCommands->Build(0, GetChatCommandTable(), nullptr, nullptr, 0);
    own->SetName(u"旅人");
    // The fixture's Insert(-1) appends, so index 0 is the sword and 1 the potion.
    own->m_pItems->GetAt(0)->SetName(u"剣");
    own->m_pItems->GetAt(1)->SetName(u"薬");
    own->m_pEquipment->FindByPlace(3)->SetName(u"兜");
    own->CreateTechList();
    AddTech(kHealId, u"癒し", false);
    AddTech(kGuardId, u"守り", true);
    auto* mate = new CActorCl;
    mate->m_qwUid = kMateId;
    mate->m_dwFloorId = kOwnFloor;
    mate->m_dwKind = 1;
    mate->SetName(u"相棒");
    ASSERT_TRUE(game->m_pActorManager->Add(mate));
  }
  void AddTech(uint32_t id, const std::u16string& name, bool passive) {
    auto tech = std::make_unique<t_TechRecord>();
    tech->m_dwId = id;
    tech->m_Name = name;
    tech->m_bPassive = passive;
    ASSERT_TRUE(own->m_pTechs->Add(std::move(tech)));
  }
  // The lines the command printed.
  std::vector<std::u16string> Run(const std::u16string& line) {
    // Lines printed earlier stay in the list, so the count beforehand marks where this command's
    // own output begins.
    const size_t before = Lines().size();
    std::u16string error;
    // The return value is 1 for a refusal as well as for a request sent, so it does not tell them
    // apart; the printed lines do.
    EXPECT_EQ(game->m_pPlayHooks->RunChatCommand(line, error), 1);
    return LinesSince(before);
  }
  // The server's answer would free the request link.
  void Answered() { CancelNetRequest(&game->m_pUIRequest->m_RequestLink); }
  static bool KeyAt(const std::vector<uint8_t>& m, size_t at, const uint32_t (&key)[4]) {
    for (size_t i = 0; i < 4; ++i)
      if (U32At(m, at + 4 * i) != key[i]) return false;
    return true;
  }
  using Lines_ = std::vector<std::u16string>;
};

TEST_F(ItemChatCommands, AnItemIsUsedByItsNameOnTheOwnTargetOrTheNamedCharacter) {
  EXPECT_EQ(Run(u"/useitem 薬"), Lines_{});
  Answered();
  EXPECT_EQ(Run(u"/useitem 薬 相棒"), Lines_{});
  const auto uses = Sent(85);
  ASSERT_EQ(uses.size(), 2u);
  EXPECT_TRUE(KeyAt(uses[0], 40, kPotion));
  EXPECT_EQ(U32At(uses[0], 56), 2u) << "from the bag";
  EXPECT_EQ(U32At(uses[0], 60), 1u) << "the potion's bag index";
  // The own target is still unset in this test, so 68 holds 0; the second use puts the named
  // character's id there.
  EXPECT_EQ(U64At(uses[0], 68), 0u) << "nobody named, no target";
  EXPECT_EQ(U64At(uses[1], 68), kMateId);
}

TEST_F(ItemChatCommands, AnItemUseIsRefusedForWhatIsMissingOrBusy) {
  EXPECT_EQ(Run(u"/useitem 兜"), Lines_{u"r1042"}) << "worn, not carried";
  EXPECT_EQ(Run(u"/useitem 薬 誰か"), Lines_{u"r1043"});
  // The sword is sent although it is no potion, and it keeps the link busy. The potion is then
  // refused for that alone, and one message 85 is left in total.
  EXPECT_EQ(Run(u"/useitem 剣"), Lines_{});
  EXPECT_EQ(Run(u"/useitem 薬"), Lines_{u"r1044"}) << "the first request waits for its answer";
  EXPECT_EQ(Sent(85).size(), 1u);
}

TEST_F(ItemChatCommands, EquippingPutsACarriedItemIntoTheSlotAndTakesItsItemOff) {
  // The slot sent is the one typed, 3, although the sword's wear value is 1. Slot 3 is taken, so
  // the helm's key goes along at 64.
  EXPECT_EQ(Run(u"/equip 3 剣"), Lines_{});
  Answered();
  // Without a name the command takes off what the slot holds. No answer has changed the equipment,
  // so the helm is still there to be found.
  EXPECT_EQ(Run(u"/equip 3"), Lines_{});
  const auto moves = Sent(84);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_TRUE(KeyAt(moves[0], 28, kSword));
  EXPECT_EQ(U32At(moves[0], 44), 2u) << "from the bag";
  EXPECT_EQ(U32At(moves[0], 48), 0u) << "the sword's bag index";
  EXPECT_EQ(U32At(moves[0], 52), 0xFFFFFFFFu) << "no count";
  EXPECT_EQ(U32At(moves[0], 56), 4u) << "into the equipment";
  EXPECT_EQ(U32At(moves[0], 60), 3u);
  EXPECT_TRUE(KeyAt(moves[0], 64, kHelm)) << "in place of the helm";
  EXPECT_TRUE(KeyAt(moves[1], 28, kHelm));
  EXPECT_EQ(U32At(moves[1], 44), 4u);
  EXPECT_EQ(U32At(moves[1], 48), 3u);
  EXPECT_EQ(U32At(moves[1], 56), 2u) << "back into the bag";
  EXPECT_EQ(U32At(moves[1], 60), 0xFFFFFFFFu);
}

TEST_F(ItemChatCommands, EquippingIsRefusedByTheSlotTheItemAndTheBattle) {
  // Slots run from 1 to 16, so 0 and 17 lie just outside; both bring the refusal followed by the
  // usage line.
  EXPECT_EQ(Run(u"/equip 0 剣"), (Lines_{u"r1046", u"/equip <slot> [itemname]"}));
  EXPECT_EQ(Run(u"/equip 17 剣"), (Lines_{u"r1046", u"/equip <slot> [itemname]"}));
  EXPECT_EQ(Run(u"/equip 2"), Lines_{u"r1058"}) << "nothing worn there";
  EXPECT_EQ(Run(u"/equip 1 斧"), Lines_{u"r1042"});
  own->m_adwCharaKind[5] = 1;
  EXPECT_EQ(Run(u"/equip 4 剣"), Lines_{u"r1047"}) << "job 1 wears slot 15 in slot 4's place";
  own->m_qwBattleId = 3;
  // Slot 15 suits job 1, so the battle id is what refuses this one.
  EXPECT_EQ(Run(u"/equip 15 剣"), Lines_{u"r1048"});
  EXPECT_TRUE(Sent(84).empty());
}

TEST_F(ItemChatCommands, ATechniqueGoesToTheNamedCharacterOrTheTarget) {
  own->m_qwTargetUid = kMateId;
  // The three refusals leave the link free, so the first technique sent needs no Answered before
  // it.
  EXPECT_EQ(Run(u"/skill 守り"), Lines_{u"r1051"}) << "a passive technique is not used";
  EXPECT_EQ(Run(u"/skill 炎"), Lines_{u"r1050"});
  EXPECT_EQ(Run(u"/skill 癒し 誰か"), Lines_{u"r1052"});
  EXPECT_EQ(Run(u"/skill 癒し"), Lines_{});
  Answered();
  EXPECT_EQ(Run(u"/skill 癒し 旅人"), Lines_{}) << "the own character by its name";
  const auto commands = Sent(102);
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(U32At(commands[0], 40), kHealId);
  EXPECT_EQ(U64At(commands[0], 44), kMateId) << "the current target";
  EXPECT_EQ(U64At(commands[1], 44), kOwnId);
}

}  // namespace
