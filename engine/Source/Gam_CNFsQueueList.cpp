/*
 * A doubly linked list threaded through the requests' own m_pPrev and m_pNext, so nothing is
 * allocated and a request can be in only one list at a time. The list does not own its requests.
 */
#include "Gam_CNFsQueueList.h"

#include "Gam_CNFsQueue.h"

namespace qvk {

CNFsQueue* CNFsQueueList::Next(const CNFsQueue* pQueue) {
  return pQueue->m_pNext;
}

bool CNFsQueueList::Contains(const CNFsQueue* pQueue) const {
  for (const CNFsQueue* p = m_pHead; p; p = p->m_pNext)
    if (p == pQueue) return true;
  return false;
}

void CNFsQueueList::PushFront(CNFsQueue* pQueue) {
  pQueue->m_pPrev = nullptr;
  pQueue->m_pNext = m_pHead;
  if (m_pHead)
    m_pHead->m_pPrev = pQueue;
  else
    m_pTail = pQueue;
  m_pHead = pQueue;
  ++m_nSize;
}

void CNFsQueueList::PushBack(CNFsQueue* pQueue) {
  pQueue->m_pNext = nullptr;
  pQueue->m_pPrev = m_pTail;
  if (m_pTail)
    m_pTail->m_pNext = pQueue;
  else
    m_pHead = pQueue;
  m_pTail = pQueue;
  ++m_nSize;
}

// The request must be in this list: a missing neighbour is taken to mean that it is the head or
// the tail.
void CNFsQueueList::Remove(CNFsQueue* pQueue) {
  if (pQueue->m_pPrev)
    pQueue->m_pPrev->m_pNext = pQueue->m_pNext;
  else
    m_pHead = pQueue->m_pNext;
  if (pQueue->m_pNext)
    pQueue->m_pNext->m_pPrev = pQueue->m_pPrev;
  else
    m_pTail = pQueue->m_pPrev;
  pQueue->m_pPrev = nullptr;
  pQueue->m_pNext = nullptr;
  --m_nSize;
}

// Moves the whole of other to the end in constant time; sizes 2 and 3 become 5 and 0.
void CNFsQueueList::Splice(CNFsQueueList& other) {
  if (other.Empty()) return;
  if (m_pTail) {
    m_pTail->m_pNext = other.m_pHead;
    other.m_pHead->m_pPrev = m_pTail;
  } else {
    m_pHead = other.m_pHead;
  }
  m_pTail = other.m_pTail;
  m_nSize += other.m_nSize;
  other.m_pHead = other.m_pTail = nullptr;
  other.m_nSize = 0;
}

}  // namespace qvk
