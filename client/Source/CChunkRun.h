// One record run inside a received message, walked in place from its first
// record. Every record visited counts against the loop guard (1,000,000
// records, then CNInfinityLoopException naming the decoder); the walk ends
// at the end record, and it stops as damaged at a head that does not fit
// before the message's end or a record that would pass it.
#pragma once

#include <cstddef>
#include <cstdint>

class CChunkRun {
 public:
  static constexpr int kLimit = 1000000;
  // The least size in bytes a record of that id needs for the fields its
  // decoder reads; 0 for an id the decoder skips.
  typedef size_t (*MinSizeFunc)(uint16_t ushId);

  CChunkRun(const uint8_t* pMsg, size_t uMsgSize, size_t uFirst, const char* pszSource, int nLine);

  // The next record, or null once the run has ended or stopped.
  const uint8_t* Next();
  // Makes the next call of Next yield the record it last yielded again: a
  // decoder that stops at a record its caller must read hands it back.
  void Hold() { m_bStarted = false; }
  bool IsDamaged() const { return m_bDamaged; }

  // Walks a whole run without handling it: true when it ends with its end
  // record inside the message and every record is at least as long as its
  // id needs. Throws like Next for a run that does not end.
  static bool Check(const uint8_t* pMsg, size_t uMsgSize, size_t uFirst, const char* pszSource, int nLine,
                    MinSizeFunc pfnMinSize);

 private:
  const uint8_t* m_pMsg;
  size_t m_uMsgSize;
  size_t m_uPos;
  const char* m_pszSource;
  int m_nLine;
  int32_t m_nCount = 0;
  bool m_bStarted = false;
  bool m_bEnded = false;
  bool m_bDamaged = false;
};
