/*
 * Sets plain status records to their default state and reads one of them by parameter id, using
 * nothing but the record passed in.
 */
#include "StatusRecords.h"

#include <cstring>

void InitCharaKindRec(t_CharaKindRec* pRec) {
  std::memset(pRec, 0, sizeof(*pRec));
}

bool IsCharaKindRecSet(const t_CharaKindRec& rec) {
  return rec.m_adwWord[0] != 0 && rec.m_adwWord[1] != 0 && rec.m_adwWord[5] != 0;
}

void InitActorStatusBlock(t_ActorStatusBlock* pBlock) {
  // Word 15 has to be saved before the memset, which clears the whole block.
  const uint32_t dwKept = pBlock->m_adwWord[15];
  std::memset(pBlock, 0, sizeof(*pBlock));
  pBlock->m_adwWord[15] = dwKept;
  pBlock->m_adwWord[0] = 1;
  pBlock->m_adwWord[55] = 1;
  pBlock->m_adwWord[108] = 0x10000;
  const float fHundred = 100.0f;
  // Copies the bit pattern of the float; an assignment would convert it to the integer 100.
  std::memcpy(&pBlock->m_adwWord[111], &fHundred, sizeof(fHundred));
  std::memcpy(&pBlock->m_adwWord[113], &fHundred, sizeof(fHundred));
}

// Ids are not in storage order, and m_afK is reached through three ranges: 27 to 54 give elements
// 0 to 27, 59 to 77 give 28 to 46, and 105 to 108 give 47 to 50.
double GetStatusParamById(const t_StatusParamRecord& rec, int32_t nId) {
  if (nId >= 6 && nId <= 7) return rec.m_anF[nId - 6];
  if (nId >= 8 && nId <= 13) return rec.m_afG[nId - 8];
  if (nId >= 14 && nId <= 15) return rec.m_anH[nId - 14];
  if (nId >= 16 && nId <= 26) return rec.m_afJ[nId - 16];
  if (nId >= 27 && nId <= 54) return rec.m_afK[nId - 27];
  if (nId == 56) return rec.m_nA;
  if (nId >= 59 && nId <= 77) return rec.m_afK[nId - 59 + 28];
  if (nId >= 78 && nId <= 80) return rec.m_anB[nId - 78];
  if (nId >= 81 && nId <= 86) return rec.m_afC[nId - 81];
  if (nId >= 87 && nId <= 95) return rec.m_anD[nId - 87];
  if (nId >= 96 && nId <= 104) return rec.m_afE[nId - 96];
  if (nId >= 105 && nId <= 108) return rec.m_afK[nId - 105 + 47];
  return 0.0;
}
