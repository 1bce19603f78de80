/*
 * Moves floors and battles in two steps: CheckFloorPair keeps the next floor until CommitFloor
 * makes it current, and SetNextBattle's id waits for StartNextBattle.
 */
#include "CPlaySessionCl.h"

void CPlaySessionCl::Clear() {
  *this = CPlaySessionCl{};
  m_SelectData.shrink_to_fit();
}

void CPlaySessionCl::ClearFloorCheck() {
  m_dwNextFloorKey = 0;
  m_dwNextFloorId = 0;
  m_dwNextFloorSet = 0;
}

bool CPlaySessionCl::CheckFloorPair(uint32_t dwFloorId, uint32_t dwFloorKey) {
  if (dwFloorId == 0 || dwFloorKey == 0) return false;
  // With nothing kept yet, the pair 5/9 is stored and accepted; afterwards 5/9 passes again, while
  // 5/8 fails and leaves 5/9 kept.
  if (m_dwNextFloorSet == 0) {
    m_dwNextFloorId = dwFloorId;
    m_dwNextFloorKey = dwFloorKey;
    m_dwNextFloorSet = 1;
    return true;
  }
  return dwFloorId == m_dwNextFloorId && dwFloorKey == m_dwNextFloorKey;
}

void CPlaySessionCl::CommitFloor() {
  m_dwFloorKey = m_dwNextFloorKey;
  m_dwFloorId = m_dwNextFloorId;
  // Only after the copies above, since this zeroes the next pair.
  ClearFloorCheck();
  m_qwBattleId = 0;
  m_qwNextBattleId = 0;
  m_dwBattleStartNo = 0;
}

bool CPlaySessionCl::IsBattle(uint64_t qwId, uint32_t dwMsgNo) const {
  return (qwId == m_qwNextBattleId || qwId == m_qwBattleId) && dwMsgNo == m_dwBattleStartNo;
}

bool CPlaySessionCl::SetNextBattle(uint64_t qwId, uint32_t dwMsgNo) {
  if (qwId == 0) return false;
  m_qwNextBattleId = qwId;
  m_dwBattleStartNo = dwMsgNo;
  return true;
}

void CPlaySessionCl::StartNextBattle() {
  m_qwBattleId = m_qwNextBattleId;
  m_qwNextBattleId = 0;
}
