// The game-server receive callback in a running client: the network context
// logged in to the loopback servers (replies reach the loopback game
// server), a game context in play with its actor manager, floor kFloor in
// its floor manager with an actor list and route searchers over an open
// 40 x 60 cell map, the own actor on it, and play hooks that answer with
// those actors and record the messages handed to owners this client does
// not have.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CFieldMapData.h"
#include "CFloorCl.h"
#include "Gam_CNPkdFileMap.h"
#include "NetContextFixture.h"
#include "net/WireBytes.h"

class CActorCl;
class CActorManagerCl;
class CGameContextCl;

namespace dispatchtest {

// The message's bytes with its size field set to their number.
std::vector<uint8_t> Sized(nettest::WireBytes m);

class DispatchHooks : public zorvtest::TestPlayHooks {
 public:
  bool GetOwnPlayer(t_NetOwnPlayer& out) override;
  CActorCl* FindActor(uint64_t qwId) override;
  bool GetActorName(uint64_t qwId, std::u16string& name) override;
  void ToOwner(ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t uSize) override;
  void SetFollowTarget(CActorCl* pOwn) override;
  void SetBattleDispEquip(CActorCl& actor, const CDispEquipCl& equip, uint8_t byFlag) override;

  CActorManagerCl* m_pManager = nullptr;
  uint32_t m_dwFloorId = 0;
  // Each hand-over as "owner type size"; the typed ones as "operation id
  // (and flag)".
  std::vector<std::string> m_Forwarded;
};

class DispatchFixture : public zorvtest::NetContextFixture {
 public:
  static constexpr uint32_t kFloor = 7;
  static constexpr uint64_t kOwn = 0x100;
  static constexpr uint64_t kOther = 0x200;

 protected:
  void SetUp() override;
  void TearDown() override;

  // An actor of the floor on a lattice point (kind 1 for the own one).
  CActorCl* MakeActor(uint64_t uid, int32_t x, int32_t y, bool own = false);
  void Receive(const std::vector<uint8_t>& message);
  // The client's messages of a type that reached the game server so far.
  std::vector<std::vector<uint8_t>> Sent(uint16_t type);
  // The texts of the chat lines shown since the last call, each checked to
  // be a system line; m_lastColour keeps the colour of the last one.
  std::vector<std::u16string> TakeLines();
  uint32_t m_lastColour = 0;

  qvk::CNPkdFileMap pkdMap;
  CGameContextCl* game = nullptr;
  CActorManagerCl* manager = nullptr;
  CFloorCl* floor = nullptr;
  std::unique_ptr<CFieldMapData> map;
  DispatchHooks play;
  CActorCl* own = nullptr;
  size_t m_linesSeen = 0;
};

// The same with a second character, kOther, on the floor at (20, 20).
class OtherActorFixture : public DispatchFixture {
 protected:
  void SetUp() override;

  CActorCl* other = nullptr;
};

}  // namespace dispatchtest
