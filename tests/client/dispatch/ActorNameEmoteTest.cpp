// Another character's new name (357), the emotes the player may use (418)
// and an NPC's vanish (173), as the server sends them.
#include <gtest/gtest.h>

#include "CActorCl.h"
#include "Effect/CEffectHolder.h"
#include "CActorManagerCl.h"
#include "CGameNetClToGs.h"
#include "CNetContextCl.h"
#include "DispatchFixture.h"
#include "EmoteList.h"
#include "net/WireBytes.h"

namespace {

using dispatchtest::DispatchFixture;
using dispatchtest::Sized;
using nettest::WireBytes;
using Forwards = std::vector<std::string>;

// These tests feed three kinds of message through Receive and check the result in the actor
// manager, the emote list and the queue of actors to ask for. The name and emote messages vary in
// length, so their helpers write a head with size 0 and pass the bytes through Sized before
// returning them. The emote list is reached through free functions and is built in SetUp, after
// the base fixture, so that State has entries to look up.
class ActorNameEmote : public DispatchFixture {
 protected:
  void SetUp() override {
    DispatchFixture::SetUp();
    BuildEmoteList();
  }
  // The name from 28, with its terminator when bEnd.
  static std::vector<uint8_t> Name(uint64_t id, const std::u16string& name, bool bEnd = true) {
    // The id sits at 20, after the 12-byte header and 8 zero bytes, which puts the text at 28. A
    // two-letter name gives 28 + 4 bytes, plus 2 for the terminator.
    WireBytes m;
    m.Head(0, 357, 0).Zeros(8).U64(id).Text16(name);
    if (bEnd) m.U16(0);
    return Sized(m);
  }
  // The count stands at 28 and the ids follow from 32, four bytes each, so three emotes make 44
  // bytes.
  static std::vector<uint8_t> Usable(uint64_t id, uint32_t floorId, const std::vector<uint32_t>& emotes) {
    WireBytes m;
    m.Head(0, 418, 0).Zeros(4).U64(id).U32(floorId).U32(static_cast<uint32_t>(emotes.size()));
    for (uint32_t e : emotes) m.U32(e);
    return Sized(m);
  }
  // The entry is read without a null check, so ask only for emotes that are in the list.
  static uint32_t State(uint32_t emote) { return FindEmoteListEntry(emote)->dwState; }
};

TEST_F(ActorNameEmote, ANameReplacesTheKnownActorsNameWithoutAskingForAnUnknownOne) {
  CActorCl* other = MakeActor(kOther, 12, 12);
  struct Case {
    uint64_t id;
    std::vector<uint8_t> message;
    std::u16string expected;
  } cases[] = {
      {kOther, Name(kOther, u"ミナ"), u"ミナ"},
      {kOther, Name(kOther, u"ルカ", false), u"ルカ"},  // the message's end ends the name
      {kOwn, Name(kOwn, u""), u""},
  };
  for (const Case& c : cases) {
    Receive(c.message);
    EXPECT_EQ(manager->Find(c.id)->GetNameString(), c.expected);
  }
  // The empty name went to the own actor and must leave this one as the second case set it.
  EXPECT_EQ(other->GetNameString(), u"ルカ");
  Receive(Name(0x999, u"誰"));
  EXPECT_FALSE(context->m_pGameNet->IsQueued(0x999)) << "the plain lookup asks nothing";
}

TEST_F(ActorNameEmote, TheUsableListHidesTheOldMarksAndGrantsItsOwn) {
  MakeActor(kOther, 12, 12);
  // Marked before the message and absent from its ids, so it shows that a new list replaces the
  // old marks instead of adding to them.
  MarkEmoteListEntry(10201042);
  const auto message = Usable(kOther, kFloor, {10201043, 10201044, 777});
  Receive(message);
  EXPECT_EQ(State(10201042), uint32_t{EMOTE_STATE_HIDDEN});
  EXPECT_EQ(State(10201043), uint32_t{EMOTE_STATE_GRANTED});
  EXPECT_EQ(State(10201044), uint32_t{EMOTE_STATE_GRANTED});
  EXPECT_EQ(State(10201045), uint32_t{EMOTE_STATE_HIDDEN});
  EXPECT_EQ(State(1), uint32_t{EMOTE_STATE_ALWAYS}) << "always usable stays so";
  // An empty list would hide both granted emotes if the floor were not compared first.
  Receive(Usable(kOther, kFloor + 1, {}));
  EXPECT_EQ(State(10201043), uint32_t{EMOTE_STATE_GRANTED}) << "another floor changes nothing";
  Receive(Usable(kOther, kFloor, {}));
  EXPECT_EQ(State(10201043), uint32_t{EMOTE_STATE_HIDDEN}) << "count 0: none usable";
  EXPECT_EQ(State(10201044), uint32_t{EMOTE_STATE_HIDDEN});
}

TEST_F(ActorNameEmote, OnlyAnNpcOutsideAPartyVanishes) {
  // This form is only header, floor and id: 12 + 4 + 8 = 24 bytes.
  auto vanish = [](uint64_t id) { return WireBytes().Head(0, 173, 24).U32(kFloor).U64(id).bytes; };
  struct Case {
    const char* what;
    uint32_t kind;
    uint32_t party;
    bool vanishes;
  } cases[] = {
      {"an NPC", CActorCl::KIND_NPC, 0, true},
      {"a party NPC", CActorCl::KIND_NPC, 5, false},
      {"a player character", CActorCl::KIND_PC, 0, false},
  };
  // Raised before each use, so every case gets a fresh actor and no motion or effect carries over
  // from the case before.
  uint64_t id = kOther;
  for (const Case& c : cases) {
    CActorCl* actor = MakeActor(++id, 12, 12);
    actor->m_dwKind = c.kind;
    actor->m_dwPartyId = c.party;
    Receive(vanish(id));
    // Motion and effect must agree: both appear for the lone NPC, and neither does for the party
    // NPC or the player character.
    EXPECT_EQ(actor->m_nMotion == 37, c.vanishes) << c.what;
    EXPECT_EQ(actor->GetEffectHolder(0)->IsQueued(1501800), c.vanishes) << c.what << ": the vanish effect";
  }
  // Unlike the name message, this one queues a request when the id is unknown.
  Receive(vanish(0x999));
  EXPECT_TRUE(context->m_pGameNet->IsQueued(0x999)) << "an unknown actor is asked for";
}

}  // namespace
