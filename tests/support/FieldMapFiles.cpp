/*
 * Readies the services a field map loads through, then drives a load by alternating file system
 * updates and polls.
 */
#include "FieldMapFiles.h"

#include "CFieldMapCl.h"

#include <chrono>
#include <thread>

namespace zorvtest {

FieldMapFolder::FieldMapFolder() {
  shared.Create(fileSys.get());
  banks.Init(fileSys.get(), nullptr);
  game.m_pFileSys = fileSys.get();
  game.m_pImageBankMap = &banks;
  SetGameInterface(&game);
}

FieldMapFolder::~FieldMapFolder() {
  // The global pointer is cleared before the members behind it are taken down.
  SetGameInterface(nullptr);
  game.m_pFileSys = nullptr;
  game.m_pImageBankMap = nullptr;
  shared.Destroy();
}

int32_t LoadFieldMap(CFieldMapCl& map, qvk::CNFileSys& fileSys, qvk::CNSharedFileMap& shared,
                     const std::string& stem) {
  if (!map.Load(&shared, (stem + ".mpd").c_str(), (stem + ".mpi").c_str(), (stem + ".bnd").c_str(), 0))
    return map.PollLoad();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int32_t state = 0;
  while ((state = map.PollLoad()) == 0 && std::chrono::steady_clock::now() < until) {
    if (fileSys.Update() == qvk::NFS_UPDATE_NONE) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // Build runs only on a ready map; a load still pending after ten seconds returns 0, neither
  // ready nor failed.
  if (state == 1 && !map.Build()) return -1;
  return state;
}

}  // namespace zorvtest
