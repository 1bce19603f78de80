// What the process "main" keeps for one run: so far the mode-data map, the
// task system that runs the game modes and the screen's clear colour.
#pragma once

#include <cstdint>

namespace qvk {
class CNAllPurposeDataMap;
class CNTaskSys;
}  // namespace qvk

class CGameContextCl {
 public:
  CGameContextCl() = default;
  CGameContextCl(const CGameContextCl&) = delete;
  CGameContextCl& operator=(const CGameContextCl&) = delete;
  ~CGameContextCl() { Release(); }

  // Creates the members; false when one cannot be made (what exists stays
  // for Release).
  bool Create();
  // Deletes the members in reverse order; may run more than once.
  void Release();

  qvk::CNAllPurposeDataMap* m_pDataMap = nullptr;
  qvk::CNTaskSys* m_pTaskSys = nullptr;
  // What each drawn frame starts from (ARGB); modes may change it.
  uint32_t m_dwClearColor = 0xFF000000;
};

// The game context of the running process; null when no process runs.
CGameContextCl* GetGameContext();
