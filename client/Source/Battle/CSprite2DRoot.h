// The holder of one sprite tree: owns the root node and tells its owner when
// an event has ended the tree's animation.
#pragma once

#include "Battle/CSprite2D.h"

class CSprite2DRoot {
 public:
  CSprite2DRoot();
  ~CSprite2DRoot();
  CSprite2DRoot(const CSprite2DRoot&) = delete;
  CSprite2DRoot& operator=(const CSprite2DRoot&) = delete;

  // A new node under the parent (the root when null), before pBefore or last.
  CSprite2D* Create(CSprite2D* pParent, CGWTexture* pTexture, CSprite2D* pBefore);
  // A copy of the node's properties just before it in its parent (drawn under it).
  CSprite2D* Clone(CSprite2D* pSource);
  // Under another parent keeping its place and scaling point on screen.
  void Reparent(CSprite2D* pNode, CSprite2D* pParent, CSprite2D* pBefore);
  void Update(float dt);
  void Draw(CGWDrawContext* ctx);
  void Finish() { m_byFinished = 1; }
  bool IsFinished() const { return m_byFinished != 0; }
  CSprite2D* GetRoot() const { return m_pRoot.get(); }

 private:
  std::unique_ptr<CSprite2D> m_pRoot;
  uint8_t m_byFinished = 0;
};
