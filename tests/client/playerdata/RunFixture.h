// Record runs of the player's data handed to their decoders as a message
// handler does: a run over the bytes, its first record taken, the decoder
// reading on from there.
#pragma once

#include <cstdint>
#include <vector>

#include "CChunkRun.h"

namespace playertest {

struct RunOver {
  explicit RunOver(const std::vector<uint8_t>& bytes)
      : m_Bytes(bytes), run(m_Bytes.data(), m_Bytes.size(), 0, "test", 1), first(run.Next()) {}
  // The id of the record the caller reads next, 0 once the run has ended.
  uint16_t NextId() {
    const uint8_t* p = run.Next();
    return p != nullptr ? static_cast<uint16_t>(p[0] | p[1] << 8) : 0;
  }

  std::vector<uint8_t> m_Bytes;
  CChunkRun run;
  const uint8_t* first;
};

}  // namespace playertest
