// The small status records the field and the windows share: the character
// kind, the actor's status block with its default state, and the character
// status read by parameter id.
#pragma once

#include <cstdint>

// Six words; set when words 0, 1 and 5 are all non-zero.
struct t_CharaKindRec {
  uint32_t m_adwWord[6];
};
void InitCharaKindRec(t_CharaKindRec* pRec);
bool IsCharaKindRecSet(const t_CharaKindRec& rec);

// 114 words of an actor's status.
struct t_ActorStatusBlock {
  uint32_t m_adwWord[114];
};
// The default state: words 0 and 55 are 1, word 108 0x10000, words 111 and
// 113 100.0f, every other word 0 but word 15, which stays as it was.
void InitActorStatusBlock(t_ActorStatusBlock* pBlock);

// The character status the status windows keep, in its stored order.
struct t_StatusParamRecord {
  uint32_t m_adwHead[6];
  int32_t m_nA;
  int32_t m_anB[3];
  float m_afC[6];
  int32_t m_anD[9];
  float m_afE[9];
  int32_t m_anF[2];
  float m_afG[6];
  int32_t m_anH[2];
  float m_afJ[11];
  uint32_t m_dwGap;
  float m_afK[51];
};
static_assert(sizeof(t_StatusParamRecord) == 4 * 107, "the record keeps its stored size");
// The field a parameter id names, as a double; 0.0 for ids outside 1-108
// and for ids 1-5, 55, 57 and 58.
double GetStatusParamById(const t_StatusParamRecord& rec, int32_t nId);
