/*
 * Keeps an intrusive doubly linked list closed into a ring by a sentinel, so Append needs no empty
 * case; UnlinkAll detaches nodes without freeing them.
 */
#include "Sys_CNLink.h"

void CNLink::Unlink() {
  if (m_pPrev) m_pPrev->m_pNext = m_pNext;
  if (m_pNext) m_pNext->m_pPrev = m_pPrev;
  m_pPrev = m_pNext = nullptr;
}

CNLink* CNLinkRoot::UnlinkAll() {
  CNLink* pNode = m_Sentinel.m_pNext;
  while (pNode && pNode != &m_Sentinel) {
    CNLink* pNext = pNode->m_pNext;
    pNode->Unlink();
    pNode = pNext;
  }
  return &m_Sentinel;
}

void CNLinkRoot::Append(CNLink* pNode) {
  CNLink* pLast = m_Sentinel.m_pPrev;
  pNode->m_pPrev = pLast;
  pNode->m_pNext = &m_Sentinel;
  pLast->m_pNext = pNode;
  m_Sentinel.m_pPrev = pNode;
}
