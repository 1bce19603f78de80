// The item synthesis window's rules that need no window: which pairs of
// items combine, and the candidate list the server answers a pair with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CItemRecordCl;

// The category bit of a kind word: 0xFF00000 when all of bits 20-27 are
// set, otherwise the lowest of them that is set, or 0.
uint32_t GetKindCategoryBit(uint32_t dwKind);

// Whether two own items may be combined: their categories meet, they are two
// items, at most one carries effects (then the kinds share a bit, otherwise
// they are equal), and neither is damaged.
bool IsCombinable(const CItemRecordCl& a, const CItemRecordCl& b);

// The texts of a candidate's description ("NAME:", "EFC1:", "EFC2:" items
// separated by ";").
struct t_RefineTexts {
  std::u16string m_Name;
  std::u16string m_Effect[2];
};
t_RefineTexts ParseRefineDescription(const std::u16string& description);

struct t_RefineCandidate {
  uint32_t m_dwIcon = 0;  // GetCategoryIconIndex (category, offset)
  int32_t m_nSlotCount = 0;
  int32_t m_nLevel[2] = {0, 0};
  uint32_t m_dwResultId = 0;
  t_RefineTexts m_Texts;
};

// Message 370, the candidate list.
struct t_RefineList {
  static constexpr int kMaxCandidates = 4;
  bool m_bAccepted = false;
  int m_nTabs = 1;  // the count field clamped to 1..4
  bool m_bListed = false;  // a run that begins with the list head
  bool m_bEnded = false;   // its end record was reached
  int m_nCandidates = 0;
  t_RefineCandidate m_Candidates[kMaxCandidates];
};

// False for a message too short for its fields; a damaged run keeps the
// candidates read before the damage. A run that does not end throws
// CNInfinityLoopException.
bool DecodeRefineList(const uint8_t* pMsg, size_t uSize, t_RefineList& list);
