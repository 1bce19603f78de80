// Fuzz target: the game server's messages about actors (appear, id lists,
// state records, flag, known actor, position list, the own move answer, the
// item list, the equipment list and the character-information answer)
// reaching a floor with an own actor, a standing NPC and a walking one,
// followed by a few frames of the floor's update. The first byte picks the message type; the rest is the
// message, its type and size fields set as the link has checked them.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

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
#include "Net_LeBytes.h"
#include "RecvPacketClToGs.h"
#include "Sys_CustomAssert.h"
#include "t_ActorCreateInfo.h"

namespace {

constexpr uint32_t kFloor = 7;
constexpr uint64_t kOwnId = 0x100;

class ManagerHooks : public CNetPlayHooks {
 public:
  bool GetOwnPlayer(t_NetOwnPlayer& out) override {
    CActorCl* pOwn = m_pManager->GetOwnActor();
    if (pOwn == nullptr) return false;
    out.m_pActor = pOwn;
    out.m_qwId = kOwnId;
    out.m_dwFloorId = kFloor;
    return true;
  }
  CActorCl* FindActor(uint64_t qwId) override { return m_pManager->Find(qwId); }
  CActorManagerCl* m_pManager = nullptr;
};

struct ActorWorld {
  ActorWorld() {
    qvk::NSetAssertOptions(11);
    gi.m_pVrpSys = new qvk::CNVrpSys;
    gi.m_pVrpSys->ResetProcessId();
    auto* process = new CVrpProcessCl;
    // The process makes its network context with its game context.
    if (gi.m_pVrpSys->CreateProcess("main", process) == 0 || !process->Create()) std::abort();
    SetGameInterface(&gi);
    if (!process->m_pNetContext->Create()) std::abort();
    manager = new CActorManagerCl;
    process->m_pGameContext->m_pActorManager = manager;
    process->m_pGameContext->m_pMyCharaData = new CMyCharaDataCl;
    auto* floors = new CFloorManagerCl;
    process->m_pGameContext->m_pFloorManager = floors;
    auto* floor = new CFloorCl(floors);
    floor->m_dwFloorId = kFloor;
    floor->m_pActorList = std::make_unique<CActorListCl>();
    list = floor->m_pActorList.get();
    if (!floors->RegisterFloor(floor)) std::abort();
    hooks.m_pManager = manager;
    process->m_pNetContext->m_pPlayHooks = &hooks;
    map.Init(24, 24, 64, 32, 0, 0, 0, -1, -1);
    for (int32_t y = 8; y < 12; ++y) map.GetCell(10, y)->dwAttr = t_FieldCell::ATTR_BLOCKED;
    map.FillLattice();
    map.BuildRegions();
  }

  void Reset() {
    manager->DeleteAll();
    list->Clear();
    list->Init(kFloor, &map, manager);
    list->BuildQuadTree();
    Make(kOwnId, 1, 1, 10, 10);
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
    info.m_dwFloorId = kFloor;
    info.m_nCellX = x;
    info.m_nCellY = y;
    info.m_nMotion = 1;
    return list->Create(info);
  }

  CGameInterfaceCl gi;
  CActorManagerCl* manager = nullptr;
  ManagerHooks hooks;
  CFieldMapData map;
  CActorListCl* list = nullptr;  // floor kFloor's
};

ActorWorld& World() {
  static ActorWorld* world = new ActorWorld;
  return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const uint16_t kTypes[] = {59, 63, 64, 65, 361, 363, 67, 107, 108, 316};
  if (size < 13) return 0;
  ActorWorld& world = World();
  world.Reset();
  std::vector<uint8_t> message(data + 1, data + std::min<size_t>(size, 0x10000));
  qvk::NPutLE16(message.data() + 1, kTypes[data[0] % std::size(kTypes)]);
  qvk::NPutLE16(message.data() + 3, static_cast<uint16_t>(message.size()));
  RecvPacketClToGs(nullptr, message.data(), static_cast<int>(message.size()),
                   static_cast<int>(message.size()));
  for (int i = 0; i < 3; ++i) world.list->Update();
  return 0;
}
