/*
 * Puts a floor with a live actor list into a play context and drives it by messages and a test
 * clock. Set-up gives the floor to the context's floor manager and hooks the actor manager into
 * the network context, so messages passed to Receive find actors in the manager that Find reads.
 * The list borrows the map and the network context borrows the hooks, so tear-down undoes both
 * links before the base fixture ends.
 */
#include "ActorFieldFixture.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CFloorManagerCl.h"
#include "CGameContextCl.h"
#include "CNetContextCl.h"
#include "CVrpProcessCl.h"
#include "Gam_CNVrpSys.h"
#include "LatticeMaps.h"
#include "RecvPacketClToGs.h"
#include "t_ActorCreateInfo.h"

#include <layer/clock.h>

namespace zorvtest {

bool ActorPlayHooks::GetOwnPlayer(t_NetOwnPlayer& out) {
  // With no manager or no own actor, out is left untouched.
  CActorCl* pOwn = m_pManager != nullptr ? m_pManager->GetOwnActor() : nullptr;
  if (pOwn == nullptr) return false;
  out.m_pActor = pOwn;
  out.m_qwId = pOwn->m_qwUid;
  out.m_dwFloorId = m_dwFloorId;
  return true;
}

CActorCl* ActorPlayHooks::FindActor(uint64_t qwId) {
  return m_pManager != nullptr ? m_pManager->Find(qwId) : nullptr;
}

ActorFieldFixture::ActorFieldFixture()
    : floorHeld(std::make_unique<CFloorCl>(nullptr)),
      floor(floorHeld.get()),
      list(*(floor->m_pActorList = std::make_unique<CActorListCl>())) {
  floor->m_dwFloorId = kFloor;
}

void ActorFieldFixture::SetUp() {
  PlayContextFixture::SetUp();
  // A fatal failure in the base set-up returns only from that function, so it is checked here
  // before context is used.
  if (HasFatalFailure()) return;
  layer::UseTestClock(true);
  layer::SetTestClock(kStartMs);
  manager = context->m_pActorManager;
  ASSERT_NE(nullptr, manager);
  ASSERT_NE(nullptr, context->m_pFloorManager);
  floor->m_pOwner = context->m_pFloorManager;
  // Ownership passes to the floor manager; floor and list stay usable because the object itself
  // does not move.
  ASSERT_TRUE(context->m_pFloorManager->RegisterFloor(floorHeld.release()));
  auto* process = static_cast<CVrpProcessCl*>(gi.m_pVrpSys->GetCurrentProcess());
  // The process made its network context in Create.
  net = process->m_pNetContext;
  ASSERT_NE(net, nullptr);
  ASSERT_TRUE(net->Create());
  hooks.m_pManager = manager;
  hooks.m_dwFloorId = kFloor;
  net->m_pPlayHooks = &hooks;
  UseMap(std::vector<std::string>(60, std::string(40, '.')));
}

void ActorFieldFixture::UseMap(const std::vector<std::string>& rows) {
  // The list still points at the old map, which the assignment below destroys, so it is cleared
  // first.
  list.Clear();
  map = fieldtest::MakeLattice(rows);
  list.Init(kFloor, map.get(), manager);
  ASSERT_TRUE(list.BuildQuadTree());
}

void ActorFieldFixture::TearDown() {
  // gtest calls TearDown even after SetUp failed, so manager and net may still be null.
  if (manager != nullptr) manager->DeleteAll();
  list.Clear();
  if (net != nullptr) net->m_pPlayHooks = nullptr;
  layer::UseTestClock(false);
  PlayContextFixture::TearDown();
}

CActorCl* ActorFieldFixture::MakeOwn(int32_t x, int32_t y) {
  t_ActorCreateInfo info;
  info.m_qwUid = kOwnUid;
  info.m_dwKind = 1;
  info.m_byOwn = 1;
  info.m_dwFloorId = kFloor;
  info.m_nCellX = x;
  info.m_nCellY = y;
  info.m_nMotion = 1;
  info.m_Status.m_nGaugeA = info.m_Status.m_nGaugeAMax = 100;
  return list.Create(info);
}

void ActorFieldFixture::Receive(const std::vector<uint8_t>& message) {
  RecvPacketClToGs(nullptr, message.data(), static_cast<int>(message.size()),
                   static_cast<int>(message.size()));
}

void ActorFieldFixture::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    // The clock moves before the update: the first frame after set-up runs at kStartMs + 16.
    layer::AdvanceTestClock(16);
    list.Update();
  }
}

CActorCl* ActorFieldFixture::Find(uint64_t uid) const {
  return manager->Find(uid);
}

}  // namespace zorvtest
