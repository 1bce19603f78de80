// What the process "main" keeps for one run: so far the mode-data map and
// the task system that runs the game modes.
#pragma once

namespace qvk {
class CNAllPurposeDataMap;
class CNTaskSys;
}  // namespace qvk
class CMyCharaDataCl;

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
  // The own character's data while it is in the field (not owned here yet); null otherwise.
  CMyCharaDataCl* m_pMyCharaData = nullptr;
};

// The game context of the running process; null when no process runs.
CGameContextCl* GetGameContext();
