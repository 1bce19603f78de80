/*
 * Links tags into a tree in which siblings form a doubly linked list and a parent points only at
 * its first child. AddChild links the first child itself and hands later ones to AddSibling, which
 * walks to the end of the list. Both return the node that was linked.
 */
#include "Sys_CNXML_Tag.h"

namespace qvk {

CNXML_Tag* CNXML_Tag::TagToLink(CNXML_Tag* pTag, bool bCopy) {
  // Without bCopy the passed node itself joins the tree, and the callers overwrite its sibling and
  // parent links.
  if (!bCopy) return pTag;
  CNXML_Tag* pCopy = new CNXML_Tag(*pTag);
  // The original keeps its children; sharing them would free them twice.
  pCopy->m_pChild = nullptr;
  return pCopy;
}

CNXML_Tag* CNXML_Tag::AddSibling(CNXML_Tag* pTag, bool bCopy) {
  if (pTag == nullptr) return nullptr;
  CNXML_Tag* pNew = TagToLink(pTag, bCopy);
  CNXML_Tag* pLast = this;
  while (pLast->m_pNext != nullptr) pLast = pLast->m_pNext;
  pLast->m_pNext = pNew;
  pNew->m_pPrev = pLast;
  pNew->m_pNext = nullptr;
  pNew->m_pParent = m_pParent;
  pNew->m_dwUser = m_dwUser;
  return pNew;
}

CNXML_Tag* CNXML_Tag::AddChild(CNXML_Tag* pTag, bool bCopy) {
  if (pTag == nullptr) return nullptr;
  if (m_pChild != nullptr) return m_pChild->AddSibling(pTag, bCopy);
  CNXML_Tag* pNew = TagToLink(pTag, bCopy);
  m_pChild = pNew;
  pNew->m_pParent = this;
  pNew->m_pPrev = nullptr;
  pNew->m_pNext = nullptr;
  pNew->m_dwUser = m_dwUser;
  return pNew;
}

const CNXML_Tag::Attribute* CNXML_Tag::FindAttribute(const char16_t* pwszName) const {
  if (pwszName == nullptr) return nullptr;
  for (const Attribute& attr : m_vecAttributes) {
    if (attr.first == pwszName) return &attr;
  }
  return nullptr;
}

}  // namespace qvk
