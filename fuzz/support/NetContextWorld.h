// What the network receive targets share: the process "main" of a game
// interface holding a started network context (links made, not connected),
// the engine log in a folder of its own (the current folder stays, so that
// relative corpus paths keep working), and play hooks that know the own
// player and every actor, so that the handlers go as deep as a message lets
// them. Header-only: each target is one program.
#pragma once

#include <cstdint>

#include "CCharaStateHooks.h"
#include "CGameInterfaceCl.h"
#include "CItemDataCl.h"
#include "CItemListCl.h"
#include "CNetContextCl.h"
#include "CNetPlayHooks.h"
#include "CVrpProcessCl.h"
#include "Gam_CNVrpSys.h"
#include "RecordingHooks.h"
#include "Sys_CustomAssert.h"
#include "Sys_ExLogFile.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzsupport {

// Stand-ins the handlers only pass on.
inline CActorCl* FakeActor(uint64_t qwId) {
  return reinterpret_cast<CActorCl*>(static_cast<uintptr_t>(0x10000 + (qwId & 0xFFFF) * 16));
}
inline CBtlActorCl* FakeBattleActor(uint64_t qwId) {
  return reinterpret_cast<CBtlActorCl*>(static_cast<uintptr_t>(0x20000 + (qwId & 0xFFFF) * 16));
}

class AllKnownHooks : public zorvtest::RecordingHooks {
 public:
  static constexpr uint64_t kOwnId = 0x100;
  static constexpr uint32_t kFloor = 7;
  static constexpr uint64_t kBattle = 0xB1;

  bool GetOwnPlayer(t_NetOwnPlayer& out) override {
    out.m_pActor = FakeActor(kOwnId);
    out.m_qwId = kOwnId;
    out.m_dwFloorId = kFloor;
    out.m_Name = u"own";
    return true;
  }
  bool HasOwnCharaData() override { return true; }
  CActorCl* FindActor(uint64_t qwId) override { return qwId < 0x1000 ? FakeActor(qwId) : nullptr; }
  CCharaStateHooks* GetCharaStateHooks() override { return this; }
  bool TakeFirstData() override { return true; }
  bool ClearFloorMarkers(uint32_t) override { return true; }
  CBtlActorCl* CreateBattleMember(uint32_t, uint64_t, uint64_t qwId, const std::u16string&, const uint8_t*,
                                  bool) override {
    return FakeBattleActor(qwId);
  }
  bool HasFriendWindow() override { return true; }
  CItemListCl* GetOwnItems(bool) override { return &items; }
  CItemDataCl* GetOwnEquipment(bool) override { return &worn; }

  bool HasActorManager() override { return true; }
  void GetPlaySession(uint32_t& dwFloorId, uint64_t& qwBattleId) override {
    dwFloorId = kFloor;
    qwBattleId = kBattle;
  }
  bool HasBattle(uint32_t, uint64_t) override { return true; }
  CBtlActorCl* FindBattleActor(uint32_t, uint64_t, uint64_t qwId) override {
    return qwId % 2 == 0 && qwId < 0x1000 ? FakeBattleActor(qwId) : nullptr;
  }
  bool HasTechList() override { return true; }
  bool HasCookingList() override { return true; }
  t_RecipeChange SetRecipeProficiency(uint32_t dwId, float) override {
    return {true, static_cast<int>(dwId % 7), u"recipe"};
  }

  // The own containers the UI command answers change.
  CItemListCl items;
  CItemDataCl worn;
};

// The engine log in a folder of its own, removed at the end of the run.
struct FuzzLog {
  FuzzLog() {
    std::string folder = (std::filesystem::temp_directory_path() / "zorv-fuzz-net-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    logFolder = folder;
    log.Open((logFolder / "fuzz").string().c_str(), "log");
    qvk::NSetGlobalLog(&log);
  }

  // The log's queue is written out after each input, as the game's frame does.
  void EndInput() { log.Flush(0); }

  std::filesystem::path logFolder;
  qvk::CNLogFile log;
};

// Made once for the run; its log folder goes at the end.
template <class T>
T& KeptWorld() {
  static T* world = [] {
    auto* made = new T;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(KeptWorld<T>().logs.logFolder, ignored);
    });
    return made;
  }();
  return *world;
}

struct NetContextWorld {
  NetContextWorld() {
    qvk::NSetAssertOptions(11);
    gi.m_pVrpSys = new qvk::CNVrpSys;
    gi.m_pVrpSys->ResetProcessId();
    auto* process = new CVrpProcessCl;
    if (gi.m_pVrpSys->CreateProcess("main", process) == 0) std::abort();
    process->m_pNetContext = new CNetContextCl;
    net = process->m_pNetContext;
    SetGameInterface(&gi);
    if (!net->Create() || !net->StartNet()) std::abort();
    net->m_pPlayHooks = &hooks;
  }

  void EndInput() { logs.EndInput(); }

  FuzzLog logs;
  CGameInterfaceCl gi;
  CNetContextCl* net = nullptr;
  AllKnownHooks hooks;
};

// Made on first use and kept for the run.
inline NetContextWorld& World() {
  return KeptWorld<NetContextWorld>();
}

}  // namespace fuzzsupport
