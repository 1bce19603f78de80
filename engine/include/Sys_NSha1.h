// SHA-1 digests (20 bytes: the five chaining words, big-endian) for the
// integrity checks of archives and data files, at once or incrementally.
#pragma once

#include <cstdint>

namespace qvk {

constexpr uint32_t NSHA1_DIGEST_SIZE = 20;

// Results of the SHA-1 functions.
enum : int {
  NSHA1_SUCCESS = 0,
  NSHA1_NULL = 1,         // null context or data; also a message too long (the context is corrupted)
  NSHA1_STATE_ERROR = 3,  // input after the result was taken
};

struct t_NSha1Context {
  uint32_t m_aulHash[5];   // chaining words
  uint32_t m_ulLengthLow;  // message length in bits
  uint32_t m_ulLengthHigh;
  uint8_t m_aucBlock[64];   // the block being filled
  uint16_t m_usBlockIndex;  // bytes in m_aucBlock
  bool m_bComputed;         // the result was taken
  int m_iCorrupted;         // 0, or the code every later call returns
};

// Starts a new message.
int NSha1Reset(t_NSha1Context* context);
// Adds bytes to the message.
int NSha1Input(t_NSha1Context* context, const void* data, uint32_t length);
// Ends the message (once) and gives its digest.
int NSha1Result(t_NSha1Context* context, uint8_t digest[NSHA1_DIGEST_SIZE]);
// Uses the processor's SHA instructions where it has them (the default), or
// the portable steps; true when the instructions are in use. Both give the
// same digests.
bool NSha1UseInstructions(bool use);
// The digest of one buffer.
int NCalcSha1(uint8_t digest[NSHA1_DIGEST_SIZE], const void* data, uint32_t size);

}  // namespace qvk
