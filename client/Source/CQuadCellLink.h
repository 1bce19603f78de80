// An actor's place in the field's quad tree: a link in the item list of the
// node that holds it, so that inserting needs no allocation.
#pragma once

#include <Sys_CNLink.h>

class CActorCl;
class CQuadTreeNode;

class CQuadCellLink : public CNLink {
 public:
  explicit CQuadCellLink(CActorCl* pActor = nullptr) : m_pActor(pActor) {}

  CQuadTreeNode* m_pNode = nullptr;  // the node whose list holds it
  CActorCl* m_pActor;
};
