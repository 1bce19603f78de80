// The own actor's input as a player gives it: the client logged in to the
// loopback game server (its requests are read back there), a game context in
// play whose play keys run on the headless input chain, floor kFloor with an
// actor list over an open 40 x 60 cell map and a field view that shows world
// point (x, y) at screen point (x - kScrollX, y - kScrollY), and the own actor
// standing on the floor. Frames step the input and the floor's actor list on
// the test clock.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "ActorFieldFixture.h"
#include "CFieldMapData.h"
#include "Gam_CNPkdFileMap.h"
#include "InputSteps.h"
#include "NetContextFixture.h"
#include "Sms2Writer.h"

#include <win32.h>

class CActorCl;
class CActorListCl;
class CActorManagerCl;
class CFloorCl;
class CGameContextCl;
class CMyCharaDataCl;

namespace owninput {

class OwnInputFixture : public zorvtest::NetContextFixture {
 public:
  static constexpr uint32_t kFloor = 7;
  static constexpr uint64_t kOwn = 0x100;
  static constexpr uint32_t kClock = 3000000;
  static constexpr float kScrollX = 100.0f;
  static constexpr float kScrollY = 200.0f;

 protected:
  void SetUp() override;
  void TearDown() override;

  // An actor of the floor on a lattice point, picked by a hit circle of
  // radius 20; the own one's server flag byte lets it walk.
  CActorCl* MakeActor(uint64_t uid, uint32_t kind, POINT cell, bool own = false, const std::u16string& name = {});
  // The running game's play hooks answer the network side instead of the
  // test's, so that what the server sends reaches the game's owners.
  void UseGamePlayHooks();
  // The screen point of a world point, and of a lattice point.
  static POINT ScreenOf(const qvk::CNVec2& world);
  POINT ScreenOfCell(POINT cell) const;
  // Input frames: the mouse moved, buttons (0 left, 1 right) and keys put
  // down or up, then one step of the input and of the floor's actors.
  void MoveMouse(POINT screen) { steps.MoveMouse(screen.x, screen.y); }
  void Button(int button, bool down);
  void Key(BYTE dik, bool down);
  void Frame(int n = 1);
  // A press and release of the buttons or keys, one frame each.
  void ClickAt(POINT screen, int button = 0);
  void Tap(std::initializer_list<BYTE> keys);
  // The client's requests of a type that reached the game server, each with
  // the engine's number put back to the placeholder.
  std::vector<std::vector<uint8_t>> Sent(uint16_t type);

  // The message table's texts, set before SetUp.
  std::vector<zorvtest::Sms2Message> messages;
  qvk::CNPkdFileMap pkdMap;
  CGameContextCl* game = nullptr;
  CMyCharaDataCl* data = nullptr;
  CActorManagerCl* manager = nullptr;
  CFloorCl* floor = nullptr;
  CActorListCl* list = nullptr;
  std::unique_ptr<CFieldMapData> map;
  zorvtest::ActorPlayHooks play;
  CActorCl* own = nullptr;
  InputSteps steps{kClock};
};

}  // namespace owninput
