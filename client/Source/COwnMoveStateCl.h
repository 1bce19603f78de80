// Where the own actor stood when its last move request left, so that a move
// the server never answers can put it back.
#pragma once

#include <cstdint>

class COwnMoveStateCl {
 public:
  void Reset() { *this = COwnMoveStateCl{}; }

  uint8_t m_byActive = 0;
  int32_t m_nCellX = -1;
  int32_t m_nCellY = -1;
  uint32_t m_dwDirection = 0;
  float m_fX = -1.0f;
  float m_fY = -1.0f;
  int32_t m_nWord = -1;
  float m_fX2 = -1.0f;
  float m_fY2 = -1.0f;
  float m_fScale = 1.0f;
};

// The player action waiting for its answer.
class COwnActionRecordCl {
 public:
  void Set(uint32_t dwKind, uint32_t dwA, uint32_t dwB, uint32_t dwC, uint64_t qwTargetId, uint32_t dwD) {
    m_dwKind = dwKind;
    m_dwA = dwA;
    m_dwB = dwB;
    m_dwC = dwC;
    m_qwTargetId = qwTargetId;
    m_dwD = dwD;
  }
  void Clear() {
    const uint32_t dwWord = m_dwWord;
    *this = COwnActionRecordCl{};
    m_dwWord = dwWord;
  }
  bool IsActive() const { return m_dwC != 0; }

  uint32_t m_dwKind = 0;  // 0: none
  uint32_t m_dwWord = 0;
  uint32_t m_dwA = 0;
  uint32_t m_dwB = 0;
  uint64_t m_qwTargetId = 0;
  uint32_t m_dwC = 0;
  uint32_t m_dwD = 0;
};
