// A floor with actors as the game server's messages reach them: the play
// context of PlayContextFixture with its actor manager, a network context
// whose receive side finds actors through it, an open field map of 40 x 60
// cells (64 x 32 world units each), floor kFloor in the context's floor
// manager with its actor list over that map (the floor itself is not built
// from files), and the test clock. Messages go in through the game-server receive function.
#pragma once

#include "CActorListCl.h"
#include "CFieldMapData.h"
#include "CFloorCl.h"
#include "CNetPlayHooks.h"
#include "RecordingHooks.h"
#include "PlayContextFixture.h"

#include <memory>
#include <string>
#include <vector>

class CActorCl;
class CActorManagerCl;
class CNetContextCl;

namespace zorvtest {

// The own player as the manager's own actor standing on the floor; false without one.
bool ManagerOwnPlayer(const CActorManagerCl* pManager, uint32_t dwFloorId, t_NetOwnPlayer& out);

// The own player is the actor manager's own actor on the fixture's floor.
class ActorPlayHooks : public RecordingHooks {
 public:
  bool GetOwnPlayer(t_NetOwnPlayer& out) override;
  CActorCl* FindActor(uint64_t qwId) override;
  // The actors a refresh request may name, as given.
  void CollectActorsAround(std::vector<t_RefreshCandidate>& out) override { out = m_Around; }

  CActorManagerCl* m_pManager = nullptr;
  uint32_t m_dwFloorId = 0;
  std::vector<t_RefreshCandidate> m_Around;
};

class ActorFieldFixture : public PlayContextFixture {
 public:
  ActorFieldFixture();

  static constexpr uint32_t kFloor = 7;
  static constexpr uint64_t kOwnUid = 0x100;
  static constexpr uint32_t kStartMs = 1000000;

 protected:
  void SetUp() override;
  void TearDown() override;

  // The own actor standing on the lattice point.
  CActorCl* MakeOwn(int32_t x, int32_t y);
  // An open map, or one drawn with '#' for blocked cells (see LatticeMaps.h).
  void UseMap(const std::vector<std::string>& rows);
  void Receive(const std::vector<uint8_t>& message);
  // Frames of the floor's update, the clock moving 16 ms each.
  void Frames(int n);
  CActorCl* Find(uint64_t uid) const;

  CActorManagerCl* manager = nullptr;
  std::unique_ptr<CFieldMapData> map;
  // Held here until the floor manager takes it.
  std::unique_ptr<CFloorCl> floorHeld;
  CFloorCl* floor = nullptr;
  CActorListCl& list;
  ActorPlayHooks hooks;
  CNetContextCl* net = nullptr;
};

}  // namespace zorvtest
