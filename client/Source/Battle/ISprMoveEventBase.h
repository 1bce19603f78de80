// A timed behaviour of one sprite node; the node deletes it on the update
// after it has finished.
#pragma once

#include <cstdint>

class CSprite2D;
class CSprite2DRoot;

class ISprMoveEventBase {
 public:
  virtual void Update(float dt, CSprite2D* pNode, CSprite2DRoot* pHolder) = 0;
  virtual ~ISprMoveEventBase() = default;

  uint8_t m_byFinished = 0;
};

// The end action every event shares: finish the tree, else kill the node.
class CSMEDestroyBase : public virtual ISprMoveEventBase {
 public:
  uint8_t m_byKillNode = 0;
  uint8_t m_byFinishTree = 0;

 protected:
  void End(CSprite2D* pNode, CSprite2DRoot* pHolder);
};
