// The ids of the current play session: the chosen character, the floor the
// own character is on and the one it moves to, the current and the next
// battle, and what character select hands to the play-in step.
#pragma once

#include <cstdint>
#include <vector>

class CPlaySessionCl {
 public:
  // Every id back to 0 and the selection data freed.
  void Clear();
  void ClearFloorCheck();
  // Every zone-change message of one move must name the same floor: the
  // first non-zero pair is kept, later ones must equal it.
  bool CheckFloorPair(uint32_t dwFloorId, uint32_t dwFloorKey);
  // The checked next floor becomes the current one; the battles end.
  void CommitFloor();
  // A battle start seen twice is recognised by its id and message number.
  bool IsBattle(uint64_t qwId, uint32_t dwMsgNo) const;
  bool SetNextBattle(uint64_t qwId, uint32_t dwMsgNo);
  bool HasBattle() const { return m_qwBattleId != 0; }
  bool HasNextBattle() const { return m_qwNextBattleId != 0; }
  void StartNextBattle();
  void ClearBattle() { m_qwBattleId = 0; }

  uint64_t m_qwCharaId = 0;
  uint32_t m_adwWords[5] = {};
  uint32_t m_dwFloorKey = 0;
  uint32_t m_dwFloorId = 0;
  uint32_t m_dwNextFloorKey = 0;
  uint32_t m_dwNextFloorId = 0;
  uint32_t m_dwNextFloorSet = 0;
  uint64_t m_qwBattleId = 0;
  uint64_t m_qwNextBattleId = 0;
  uint32_t m_dwBattleStartNo = 0;
  uint32_t m_dwSelectWord = 0;
  uint32_t m_dwSelectDataWord = 0;
  std::vector<uint8_t> m_SelectData;
};
