/*
 * Hands out request records from blocks that stay allocated as long as the manager, chaining free
 * ones through m_pNext.
 */
#include "Gam_CNFsQueueMan.h"

#include "Gam_CNFsQueue.h"

#include <algorithm>
#include <new>

namespace qvk {

CNFsQueueMan::~CNFsQueueMan() = default;

bool CNFsQueueMan::Create() {
  return m_pFree != nullptr || AddBlock();
}

bool CNFsQueueMan::AddBlock() {
  std::unique_ptr<CNFsQueue[]> pBlock(new (std::nothrow) CNFsQueue[BLOCK_SIZE]);
  if (!pBlock) return false;
  // Counting down leaves element 0 at the head, so records go out in ascending order.
  for (uint32_t i = BLOCK_SIZE; i-- > 0;) {
    pBlock[i].m_pNext = m_pFree;
    m_pFree = &pBlock[i];
  }
  m_Blocks.push_back(std::move(pBlock));
  return true;
}

CNFsQueue* CNFsQueueMan::Alloc() {
  if (!m_pFree && !AddBlock()) return nullptr;
  CNFsQueue* pQueue = m_pFree;
  m_pFree = pQueue->m_pNext;
  pQueue->m_pNext = nullptr;
  ++m_nAllocNum;
  m_nAllocMax = std::max(m_nAllocMax, m_nAllocNum);
  return pQueue;
}

void CNFsQueueMan::Free(CNFsQueue* pQueue) {
  // Clear also nulls m_pNext, so it has to run before the record is linked.
  pQueue->Clear();
  pQueue->m_pNext = m_pFree;
  m_pFree = pQueue;
  --m_nAllocNum;
}

}  // namespace qvk
