// What the targets whose messages reach field actors share: the process
// "main" of a game interface with its game and network contexts, an actor
// manager, the own character's data and floor kFloor in the floor manager
// with its actor list over a 24 x 24 map (a short wall at column 10), and
// play hooks that answer with those actors. Reset() puts the own actor, a
// standing NPC and a character walking east on the floor. The test clock
// runs, so that frames can be stepped through their timers. Header-only:
// each target is one program.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "CActorCl.h"
#include "CActorListCl.h"
#include "CActorManagerCl.h"
#include "CFieldMapData.h"
#include "CFloorCl.h"
#include "CFloorManagerCl.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CMyCharaDataCl.h"
#include "CNetContextCl.h"
#include "CNetPlayHooks.h"
#include "CRouteMover.h"
#include "CVrpProcessCl.h"
#include "Gam_CNVrpSys.h"
#include "Sys_CustomAssert.h"
#include "t_ActorCreateInfo.h"

#include <layer/clock.h>

namespace fuzzsupport {

constexpr uint32_t kActorFloor = 7;
constexpr uint64_t kActorOwnId = 0x100;

// The own player and the actors of the world's manager.
template <class Base>
class ManagerHooksOf : public Base {
 public:
  bool GetOwnPlayer(t_NetOwnPlayer& out) override {
    CActorCl* pOwn = m_pManager->GetOwnActor();
    if (pOwn == nullptr) return false;
    out.m_pActor = pOwn;
    out.m_qwId = kActorOwnId;
    out.m_dwFloorId = kActorFloor;
    out.m_Name = u"own";
    return true;
  }
  CActorCl* FindActor(uint64_t qwId) override { return m_pManager->Find(qwId); }
  CActorManagerCl* m_pManager = nullptr;
};

struct ActorFloorWorld {
  explicit ActorFloorWorld(CNetPlayHooks& hooks) {
    qvk::NSetAssertOptions(11);
    layer::UseTestClock(true);
    gi.m_pVrpSys = new qvk::CNVrpSys;
    gi.m_pVrpSys->ResetProcessId();
    auto* process = new CVrpProcessCl;
    // The process makes its network context with its game context.
    if (gi.m_pVrpSys->CreateProcess("main", process) == 0 || !process->Create()) std::abort();
    SetGameInterface(&gi);
    net = process->m_pNetContext;
    game = process->m_pGameContext;
    if (!net->Create()) std::abort();
    manager = new CActorManagerCl;
    game->m_pActorManager = manager;
    game->m_pMyCharaData = new CMyCharaDataCl;
    auto* floors = new CFloorManagerCl;
    game->m_pFloorManager = floors;
    auto* floor = new CFloorCl(floors);
    floor->m_dwFloorId = kActorFloor;
    floor->m_pActorList = std::make_unique<CActorListCl>();
    list = floor->m_pActorList.get();
    if (!floors->RegisterFloor(floor)) std::abort();
    net->m_pPlayHooks = &hooks;
    map.Init(24, 24, 64, 32, 0, 0, 0, -1, -1);
    for (int32_t y = 8; y < 12; ++y) map.GetCell(10, y)->dwAttr = t_FieldCell::ATTR_BLOCKED;
    map.FillLattice();
    map.BuildRegions();
  }

  void Reset() {
    manager->DeleteAll();
    list->Clear();
    list->Init(kActorFloor, &map, manager);
    list->BuildQuadTree();
    Make(kActorOwnId, 1, 1, 10, 10);
    Make(0x42, 2, 0, 20, 20);
    CActorCl* walker = Make(0x43, 1, 0, 4, 30);
    CWorldPath path;
    path.m_Points = {walker->GetWorldPos(), map.LatticeToWorld(POINT{40, 30})};
    path.m_Start = path.m_Points.front();
    path.m_Goal = path.m_Points.back();
    path.ComputeLength();
    walker->GetMover()->SetPath(path);
  }

  CActorCl* Make(uint64_t uid, uint32_t kind, uint8_t own, int32_t x, int32_t y) {
    t_ActorCreateInfo info;
    info.m_qwUid = uid;
    info.m_dwKind = kind;
    info.m_byOwn = own;
    info.m_dwFloorId = kActorFloor;
    info.m_nCellX = x;
    info.m_nCellY = y;
    info.m_nMotion = 1;
    return list->Create(info);
  }

  // Frames of the floor's actors, each a step of the clock.
  void Frames(int n, uint32_t dwStepMs) {
    for (int i = 0; i < n; ++i) {
      layer::AdvanceTestClock(dwStepMs);
      list->Update();
    }
  }

  CGameInterfaceCl gi;
  CNetContextCl* net = nullptr;
  CGameContextCl* game = nullptr;
  CActorManagerCl* manager = nullptr;
  CFieldMapData map;
  CActorListCl* list = nullptr;  // floor kActorFloor's
};

}  // namespace fuzzsupport
