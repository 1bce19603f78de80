/*
 * Builds a play context on top of the network fixture, turns simulated device input into game
 * frames and reads back what the client sent. The steps of SetUp depend on each other: the game
 * supplies the managers, the floor needs its manager, the actor list needs the map, and the own
 * actor comes last because it is created through that list. The input helpers only change the
 * device state, and nothing reacts until Frame steps the input, the key mappers and the actor list
 * in turn.
 */
#include "OwnInputFixture.h"

#include "CActorCl.h"
#include "CActorListCl.h"
#include "CActorManagerCl.h"
#include "CFloorCl.h"
#include "CFloorManagerCl.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CPlayHooksCl.h"
#include "CVrpProcessCl.h"
#include "Gam_CNVrpSys.h"
#include "KeyMapperDefs.h"
#include "LatticeMaps.h"
#include "PlayContextFixture.h"
#include "net/WireBytes.h"
#include "t_ActorCreateInfo.h"

#include <Dx8_CNKeyMapperManager.h>
#include <layer/headless_input.h>

namespace owninput {

void OwnInputFixture::SetUp() {
  NetContextFixture::SetUp();
  servers.m_Game.m_bAnswerMoves = false;  // the tests answer the own moves themselves
  EnterRoom();
  auto* process = static_cast<CVrpProcessCl*>(gi.m_pVrpSys->GetCurrentProcess());
  zorvtest::StartPlayContext(gi, *process, folder, pkdMap, messages, game);
  ASSERT_NE(game, nullptr);
  data = game->m_pMyCharaData;
  manager = game->m_pActorManager;
  ASSERT_NE(data, nullptr);
  ASSERT_NE(manager, nullptr);
  // The context's key mappers over the test's input chain.
  delete game->m_pKeyMapperMan;
  game->m_pKeyMapperMan = new qvk::CNKeyMapperManager(&steps.KeyMapMan());
  CreateKeyMappers(*game->m_pKeyMapperMan, &steps.KeyMapMan());

  // Held owns the floor until RegisterFloor is given the released pointer; floor and list stay
  // plain borrowed pointers, so a test that destroys the floor must null both before TearDown.
  auto held = std::make_unique<CFloorCl>(game->m_pFloorManager);
  floor = held.get();
  floor->m_dwFloorId = kFloor;
  floor->m_pActorList = std::make_unique<CActorListCl>();
  list = floor->m_pActorList.get();
  ASSERT_TRUE(game->m_pFloorManager->RegisterFloor(held.release()));
  // 60 rows of 40 open cells. The fixture keeps the map alive because the list is handed only a
  // raw pointer.
  map = fieldtest::MakeLattice(std::vector<std::string>(60, std::string(40, '.')));
  list->Init(kFloor, map.get(), manager);
  ASSERT_TRUE(list->BuildQuadTree());
  t_FieldView& view = floor->m_DrawCtx.m_FieldView;
  view.m_nCellWidth = 64;
  view.m_nCellHeight = 32;
  view.m_nVisibleRight = 40;
  view.m_nVisibleBottom = 60;
  view.m_fScrollX = kScrollX;
  view.m_fScrollY = kScrollY;
  view.m_fZoom = 1.0f;
  play.m_pManager = manager;
  play.m_dwFloorId = kFloor;
  context->m_pPlayHooks = &play;
  own = MakeActor(kOwn, 1, POINT{8, 16}, true);
  ASSERT_NE(own, nullptr);
  Frame();
}

void OwnInputFixture::TearDown() {
  // The null checks let this run after a SetUp that stopped at a failed assertion, and after tests
  // that nulled list because the floor was already gone.
  if (manager != nullptr) manager->DeleteAll();
  if (list != nullptr) list->Clear();
  // Done before the game stops, so that the context no longer points at its hooks or at this
  // fixture's play member.
  if (context != nullptr) context->m_pPlayHooks = &hooks;
  zorvtest::StopPlayContext(gi);
  layer::headless::ResetInput();
  NetContextFixture::TearDown();
}

CActorCl* OwnInputFixture::MakeActor(uint64_t uid, uint32_t kind, POINT cell, bool bOwn,
                                     const std::u16string& name) {
  t_ActorCreateInfo info;
  info.m_Name = name;
  info.m_qwUid = uid;
  info.m_dwKind = kind;
  info.m_byOwn = bOwn ? 1 : 0;
  info.m_dwFloorId = kFloor;
  info.m_nCellX = cell.x;
  info.m_nCellY = cell.y;
  info.m_nMotion = 1;
  info.m_Status.m_nGaugeA = info.m_Status.m_nGaugeAMax = 100;
  // Picked by its hit shape (the own actor's bit 1 would lock its input).
  info.m_dwServerFlags = bOwn ? 0 : 2;
  info.m_fHitRadiusX = info.m_fHitRadiusY = 20.0f;
  info.m_byHitActive = 1;
  CActorCl* actor = list->Create(info);
  if (actor != nullptr && bOwn) actor->m_byServerFlagByte = 1;
  return actor;
}

void OwnInputFixture::UseGamePlayHooks() {
  ASSERT_NE(game->m_pPlayHooks, nullptr);
  context->m_pPlayHooks = game->m_pPlayHooks;
}

POINT OwnInputFixture::ScreenOf(const qvk::CNVec2& world) {
  // Inverts the view's scroll at zoom 1: world (740, 500) lies at screen (640, 300). Fractions are
  // cut off, and at another zoom the result would not match.
  return POINT{static_cast<LONG>(world.x - kScrollX), static_cast<LONG>(world.y - kScrollY)};
}

POINT OwnInputFixture::ScreenOfCell(POINT cell) const {
  return ScreenOf(map->LatticeToWorld(cell));
}

void OwnInputFixture::Button(int button, bool down) {
  layer::headless::DeviceMouseButton(button, down);
}

void OwnInputFixture::Key(BYTE dik, bool down) {
  layer::headless::DeviceKey(dik, down);
}

void OwnInputFixture::Frame(int n) {
  // The key mappers read the input chain, so it steps first; the actors come last and see this
  // frame's keys.
  for (int i = 0; i < n; ++i) {
    steps.Step();
    game->m_pKeyMapperMan->UpdateAll(0);
    list->Update();
  }
}

void OwnInputFixture::ClickAt(POINT screen, int button) {
  MoveMouse(screen);
  Button(button, true);
  Frame();
  Button(button, false);
  Frame();
}

void OwnInputFixture::Tap(std::initializer_list<BYTE> keys) {
  for (BYTE key : keys) Key(key, true);
  Frame();
  for (BYTE key : keys) Key(key, false);
  Frame();
}

std::vector<std::vector<uint8_t>> OwnInputFixture::Sent(uint16_t type) {
  // Settling first gives requests time to reach the server. The list is cumulative: a second call
  // returns the earlier messages again, so tests compare growing counts.
  Settle(8);
  std::vector<std::vector<uint8_t>> sent;
  for (const std::vector<uint8_t>& message : GameMessages(type)) sent.push_back(nettest::WithNumber(message));
  return sent;
}

}  // namespace owninput
