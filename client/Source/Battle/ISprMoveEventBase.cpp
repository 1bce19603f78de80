/*
 * Carries out a sprite event's end action, then marks the event finished whatever the pointers
 * were.
 */
#include "Battle/ISprMoveEventBase.h"

#include "Battle/CSprite2D.h"
#include "Battle/CSprite2DRoot.h"

void CSMEDestroyBase::End(CSprite2D* pNode, CSprite2DRoot* pHolder) {
  // Finishing the tree takes precedence: the node is then not marked.
  if (m_byFinishTree != 0) {
    if (pHolder != nullptr) pHolder->Finish();
  } else if (m_byKillNode != 0 && pNode != nullptr) {
    pNode->m_bDead = true;
  }
  m_byFinished = 1;
}
