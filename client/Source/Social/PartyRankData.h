// The members' looks in the rank data answer (193): the count byte at 29,
// 160-byte entries from 32.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct t_RankLook {
  uint64_t m_qwId = 0;
  uint32_t m_adwKind[6] = {};    // the character-kind record
  uint32_t m_adwParts[32] = {};  // eight part entries {kind, id, colour}, then more words
};

// The entries the count names that lie inside the message; none for a
// message shorter than its head.
std::vector<t_RankLook> ReadRankData(const uint8_t* pMsg, size_t uSize);
