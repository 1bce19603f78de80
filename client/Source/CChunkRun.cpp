/*
 * Walks a record run by adding each record's size to the position, and yields a record only once
 * its head and full length fit in the message.
 */
#include "CChunkRun.h"

#include "t_ChunkDataHead.h"

#include <Sys_CNInfinityLoopException.h>

CChunkRun::CChunkRun(const uint8_t* pMsg, size_t uMsgSize, size_t uFirst, const char* pszSource, int nLine)
    : m_pMsg(pMsg), m_uMsgSize(uMsgSize), m_uPos(uFirst), m_pszSource(pszSource), m_nLine(nLine) {}

const uint8_t* CChunkRun::Next() {
  if (m_bEnded) return nullptr;
  // The step past a record waits until the following call, which lets Hold repeat that record by
  // clearing m_bStarted.
  if (m_bStarted) m_uPos += t_ChunkDataHead::GetSize(m_pMsg + m_uPos);
  m_bStarted = true;
  // Set in advance so that every early return, or an exception from the loop guard, leaves the
  // walk ended.
  m_bEnded = true;
  // The first test keeps the unsigned subtraction from wrapping when the position lies beyond the
  // message.
  if (m_uPos > m_uMsgSize || m_uMsgSize - m_uPos < t_ChunkDataHead::kSize) {
    m_bDamaged = true;
    return nullptr;
  }
  const uint8_t* pRecord = m_pMsg + m_uPos;
  if (t_ChunkDataHead::GetId(pRecord) == 0) return nullptr;
  if (t_ChunkDataHead::GetSize(pRecord) > m_uMsgSize - m_uPos) {
    m_bDamaged = true;
    return nullptr;
  }
  CheckInfinityLoop(m_nCount, kLimit, m_pszSource, m_nLine);
  m_bEnded = false;
  return pRecord;
}

bool CChunkRun::Check(const uint8_t* pMsg, size_t uMsgSize, size_t uFirst, const char* pszSource, int nLine,
                      MinSizeFunc pfnMinSize) {
  CChunkRun run(pMsg, uMsgSize, uFirst, pszSource, nLine);
  while (const uint8_t* pRecord = run.Next())
    if (t_ChunkDataHead::GetSize(pRecord) < pfnMinSize(t_ChunkDataHead::GetId(pRecord))) return false;
  return !run.IsDamaged();
}
