// What an actor holds from the server's messages about it: its items and
// money (107), its look values and visible equipment (108) and the
// equipment of a character-information answer (316), each message written
// by hand from its layout, and the windows told of it; cut at any length it
// changes nothing.
#include <gtest/gtest.h>

#include "ActorHoldingMessages.h"
#include "CActorCl.h"
#include "CDispEquipCl.h"
#include "CItemDataCl.h"
#include "CItemListCl.h"
#include "DispatchFixture.h"

#include <functional>
#include <string>

namespace {

using dispatchtest::OtherActorFixture;
using zorvtest::PlayerRecordRun;

// An actor's holdings in one line: items (count, first key word), worn
// items (count, key word in place 3), money, visible parts (count, flag,
// look A of part 2), look value and range, the request time stamp 1.
std::string Holdings(const CActorCl& actor) {
  // A "-" stands for a list that does not exist, which keeps it apart from an existing list with 0
  // entries. The sections have a fixed order, because the tests compare a beginning of this line
  // or the part from "parts" on.
  std::string s = "items ";
  if (actor.m_pItems == nullptr) {
    s += "-";
  } else {
    s += std::to_string(actor.m_pItems->Count());
    if (const CItemRecordCl* p = actor.m_pItems->GetAt(0)) s += "/" + std::to_string(p->Key().m_adwWords[0]);
  }
  s += " worn ";
  if (actor.m_pEquipment == nullptr) {
    s += "-";
  } else {
    s += std::to_string(actor.m_pEquipment->Count());
    // The key is added only if something is worn in place 3; otherwise the count stands alone.
    if (const CItemRecordCl* p = actor.m_pEquipment->FindByPlace(3)) s += "/" + std::to_string(p->Key().m_adwWords[0]);
  }
  s += " money " + (actor.m_pMoney != nullptr ? std::to_string(actor.m_pMoney->m_dwAmount) : std::string("-"));
  s += " parts ";
  if (actor.m_pDispEquip == nullptr) {
    s += "-";
  } else {
    s += std::to_string(actor.m_pDispEquip->Count());
    if (const t_DispEquipPart* p = actor.m_pDispEquip->FindPart(2)) s += "/" + std::to_string(p->m_dwLookA);
  }
  s += " flag " + std::to_string(actor.m_byDispEquipFlag);
  s += " look " + std::to_string(actor.m_dwLookValue) + "," + std::to_string(actor.m_adwLookRange[0]) + "," +
       std::to_string(actor.m_adwLookRange[1]);
  return s;
}

// Tests for messages 107, 108 and 316 sent to the own or another character. Most of them first
// call GiveBefore so that the actor holds known values, then send one message and compare the
// Holdings line, where a kept value is as visible as a replaced one.
class ActorItems : public OtherActorFixture {
 protected:
  // The actor given items (key 7 carried, key 8 worn), money 50 and part 2
  // with look A 4 under flag 1 before the message.
  void GiveBefore(CActorCl& actor) {
    // The starting values come through Receive as well, so they depend on the same handlers that
    // the tests check. The floor has to be kFloor, as a message for another floor is ignored.
    PlayerRecordRun run;
    zorvtest::AppendItemList(run, 7, 8);
    zorvtest::AppendMoney(run, 50);
    Receive(zorvtest::ActorItemListMessage(actor.m_qwUid, kFloor, run));
    PlayerRecordRun parts;
    zorvtest::AppendDispEquip(parts, 1, 2, 4);
    Receive(zorvtest::ActorEquipListMessage(actor.m_qwUid, kFloor, {}, &parts));
  }
};

TEST_F(ActorItems, AnItemListMessageGivesTheActorItsItemsAndMoney) {
  struct Case {
    const char* what;
    std::function<void(PlayerRecordRun&)> records;
    uint32_t floorId;
    const char* holdings;
  } cases[] = {
      {"a list and money",
       [](PlayerRecordRun& r) {
         zorvtest::AppendItemList(r, 1, 2);
         zorvtest::AppendMoney(r, 900);
       },
       kFloor, "items 1/1 worn 1/2 money 900"},
      {"money alone", [](PlayerRecordRun& r) { zorvtest::AppendMoney(r, 12); }, kFloor,
       "items 1/7 worn 1/8 money 12"},
      {"an item about another key than its 55 leaves the old list; the money after it counts",
       [](PlayerRecordRun& r) {
         r.Rec(54).At(4).U32(1);
         // This record names key 3 and the 56 after it key 4. That mismatch is why the list is not
         // taken over and the items with keys 7 and 8 stay.
         r.Rec(55).At(4).U32(2).At(28).Key(3);
         r.Rec(56).At(4).Key(4).At(84);
         r.Rec(61);
         zorvtest::AppendMoney(r, 13);
       },
       kFloor, "items 1/7 worn 1/8 money 13"},
      {"records of other ids pass by",
       [](PlayerRecordRun& r) {
         // The reader has to step over this record by its length to reach the money behind it.
         r.Rec(200).At(8);
         zorvtest::AppendMoney(r, 14);
       },
       kFloor, "items 1/7 worn 1/8 money 14"},
      {"another floor", [](PlayerRecordRun& r) { zorvtest::AppendMoney(r, 15); }, kFloor + 1,
       "items 1/7 worn 1/8 money 50"},
  };
  for (CActorCl* actor : {own, other}) {
    for (const Case& c : cases) {
      // Repeated for each case, since the one before may have replaced the items or the money.
      GiveBefore(*actor);
      PlayerRecordRun run;
      c.records(run);
      Receive(zorvtest::ActorItemListMessage(actor->m_qwUid, c.floorId, run));
      // Compares up to the money only; the visible parts, flag and look values behind it are the
      // subject of message 108.
      EXPECT_EQ(Holdings(*actor).substr(0, std::string(c.holdings).size()), c.holdings)
          << c.what << (actor == own ? " (own)" : " (other)");
    }
  }
}

TEST_F(ActorItems, AnEquipListMessageSetsTheLookValuesAndTheVisibleEquipment) {
  PlayerRecordRun parts;
  zorvtest::AppendDispEquip(parts, 5, 2, 44);
  PlayerRecordRun noParts;
  // The record holds a flag but no part: the actor loses its visible equipment and still takes the
  // flag 6.
  noParts.Rec(67).At(4).U8(6);
  struct Case {
    const char* what;
    zorvtest::t_EquipListLook look;
    // Null builds a message without any records, which leaves the parts and flag from GiveBefore
    // in place.
    const PlayerRecordRun* run;
    const char* holdings;
  } cases[] = {
      {"no run: only the look values", {9, 21, {22, 23}}, nullptr, "parts 1/4 flag 1 look 21,22,23"},
      {"the same look number keeps the values", {0, 21, {22, 23}}, nullptr, "parts 1/4 flag 1 look 0,0,0"},
      {"a run replaces the parts and the flag", {0, 0, {0, 0}}, &parts, "parts 1/44 flag 5 look 0,0,0"},
      {"a run without parts takes them away", {0, 0, {0, 0}}, &noParts, "parts - flag 6 look 0,0,0"},
  };
  for (const Case& c : cases) {
    // This also sends an empty look, so the look number is 0 again for each case. The 9 of the
    // first case differs and its 21, 22 and 23 are taken; the 0 of the second is equal and the
    // same values are ignored.
    GiveBefore(*other);
    // The values are zeroed by hand, so that kept ones show as 0,0,0 and cannot be mistaken for
    // those in the message.
    other->m_dwLookValue = 0;
    other->m_adwLookRange[0] = other->m_adwLookRange[1] = 0;
    // The stamp is cleared first, so a value other than 0 afterwards must come from this message.
    // It is set in every case, even when neither look nor parts change.
    other->SetAskedTime(1, 0);
    Receive(zorvtest::ActorEquipListMessage(kOther, kFloor, c.look, c.run));
    const std::string holdings = Holdings(*other);
    EXPECT_EQ(holdings.substr(holdings.find("parts")), c.holdings) << c.what;
    EXPECT_NE(other->GetAskedTime(1), 0u) << c.what << ": the time stamp of slot 1";
  }
}

TEST_F(ActorItems, ACharaInfoAnswerReplacesTheEquipmentOnlyWhenItsFlagSaysItHoldsIt) {
  PlayerRecordRun run;
  // The run carries both kinds, key 3 carried and key 4 worn. With bit 1 set only the worn one is
  // taken, so the carried item still has key 7.
  zorvtest::AppendItemList(run, 3, 4);
  struct Case {
    const char* what;
    uint64_t id;
    uint32_t flags;
    const char* holdings;
  } cases[] = {
      {"bit 1: the worn items are replaced, the carried ones stay", kOther, 0x2, "items 1/7 worn 1/4"},
      {"bit 31 alone", kOther, 0x80000000u, "items 1/7 worn 1/8"},
      {"an unknown actor", 0x999, 0x80000002u, "items 1/7 worn 1/8"},
  };
  for (const Case& c : cases) {
    GiveBefore(*other);
    Receive(zorvtest::CharaInfoMessage(c.id, c.flags, run));
    // The last case names an id that no actor has; the check is that this actor keeps its items
    // although bit 1 is set.
    EXPECT_EQ(Holdings(*other).substr(0, std::string(c.holdings).size()), c.holdings) << c.what;
  }
}

// The windows that show the own character: its inventory, money and repair
// after a change of its items or money, the follow frame after its visible
// equipment; the character-information window on its flag, also for an
// actor nobody knows.
TEST_F(ActorItems, TheOwnCharactersWindowsAndTheInformationWindowAreToldOfChanges) {
  PlayerRecordRun money;
  zorvtest::AppendMoney(money, 77);
  PlayerRecordRun nothing;
  // A well-formed record that changes no item and no money: the windows are told of a change, not
  // of each message that arrives.
  nothing.Rec(200).At(8);
  PlayerRecordRun parts;
  zorvtest::AppendDispEquip(parts, 5, 2, 44);
  PlayerRecordRun worn;
  zorvtest::AppendItemList(worn, 3, 4);
  // An empty forwards list means that nothing may be told at all, since the whole list is
  // compared.
  struct Case {
    const char* what;
    std::vector<uint8_t> message;
    std::vector<std::string> forwards;
  } cases[] = {
      {"the own money", zorvtest::ActorItemListMessage(kOwn, kFloor, money),
       {"CGWUIManager::UpdateOwnCharaWindows 70 107"}},
      {"another's money", zorvtest::ActorItemListMessage(kOther, kFloor, money), {}},
      {"nothing of the own changed", zorvtest::ActorItemListMessage(kOwn, kFloor, nothing), {}},
      {"the own visible equipment", zorvtest::ActorEquipListMessage(kOwn, kFloor, {}, &parts),
       {"SetFollowTarget"}},
      {"another's visible equipment", zorvtest::ActorEquipListMessage(kOther, kFloor, {}, &parts), {}},
      {"bit 31 for an unknown actor", zorvtest::CharaInfoMessage(0x999, 0x80000002u, worn),
       {"CGWCharaInfo::Refresh 316"}},
      {"bit 1 alone", zorvtest::CharaInfoMessage(kOther, 0x2, worn), {}},
  };
  for (const Case& c : cases) {
    play.m_Forwarded.clear();
    Receive(c.message);
    std::vector<std::string> forwards;
    // Cuts off the last word of each entry, so "SetFollowTarget" is compared without its argument
    // and the window update keeps "70 107". An entry without a space stays whole, because rfind
    // then gives npos.
    for (const std::string& f : play.m_Forwarded) forwards.push_back(f.substr(0, f.rfind(' ')));
    EXPECT_EQ(forwards, c.forwards) << c.what;
  }
  // An actor in a battle: its battle actor takes the same visible equipment.
  other->SetBattle(0xB1, 0);
  // Cleared after SetBattle, so that the single entry expected below can only come from the
  // message.
  play.m_Forwarded.clear();
  Receive(zorvtest::ActorEquipListMessage(kOther, kFloor, {}, &parts));
  ASSERT_EQ(play.m_Forwarded.size(), 1u);
  // The entry is compared whole here, as its last word is the flag 5 from the record.
  EXPECT_EQ(play.m_Forwarded[0], "SetBattleDispEquip " + std::to_string(kOther) + " 5") << "with the record's flag";
}

TEST_F(ActorItems, AMessageCutAtAnyLengthChangesNothing) {
  PlayerRecordRun items;
  zorvtest::AppendItemList(items, 1, 2);
  zorvtest::AppendMoney(items, 900);
  PlayerRecordRun parts;
  zorvtest::AppendDispEquip(parts, 5, 2, 44);
  PlayerRecordRun worn;
  zorvtest::AppendItemList(worn, 3, 4);
  const std::vector<uint8_t> messages[] = {
      zorvtest::ActorItemListMessage(kOther, kFloor, items),
      zorvtest::ActorEquipListMessage(kOther, kFloor, {9, 21, {22, 23}}, &parts),
      zorvtest::CharaInfoMessage(kOther, 0x2, worn),
  };
  // Once is enough for all the cuts: each must leave the actor as it was, and the first that does
  // not ends the test.
  GiveBefore(*other);
  const std::string before = Holdings(*other);
  for (const std::vector<uint8_t>& whole : messages) {
    // Every length from 0 up to one byte short is tried. This includes a cut right behind the
    // complete item list, before the money, so records must not be applied until the whole message
    // has proved good.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
      std::vector<uint8_t> m(whole.begin(), whole.begin() + static_cast<long>(cut));
      // Writes the shortened length into bytes 3 and 4, low byte first, so that the header agrees
      // with the size and the missing data has to be noticed while the body is read. The comma
      // puts both assignments under the condition; a shorter piece has no complete length field to
      // change.
      if (m.size() >= 5) m[3] = static_cast<uint8_t>(cut), m[4] = static_cast<uint8_t>(cut >> 8);
      Receive(m);
      // The type is printed from bytes 1 and 2 of the uncut message, because a short piece may not
      // contain them.
      ASSERT_EQ(Holdings(*other), before) << "type " << (whole[1] | whole[2] << 8) << " cut at " << cut;
    }
  }
}

}  // namespace
