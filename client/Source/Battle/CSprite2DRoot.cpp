/*
 * Owns the root node and through it the whole sprite tree. Callers get plain pointers from Create
 * and Clone, which last only until the node is erased as dead or its tree goes; a null parent
 * means the root.
 */
#include "Battle/CSprite2DRoot.h"

CSprite2DRoot::CSprite2DRoot() : m_pRoot(new CSprite2D(this, nullptr)) {}

CSprite2DRoot::~CSprite2DRoot() = default;

CSprite2D* CSprite2DRoot::Create(CSprite2D* pParent, CGWTexture* pTexture, CSprite2D* pBefore) {
  auto pNode = std::make_unique<CSprite2D>(this, pTexture);
  CSprite2D* pRaw = pNode.get();
  (pParent != nullptr ? pParent : m_pRoot.get())->AddChild(pBefore, std::move(pNode));
  return pRaw;
}

CSprite2D* CSprite2DRoot::Clone(CSprite2D* pSource) {
  CSprite2D* pParent = pSource->m_pParent != nullptr ? pSource->m_pParent : m_pRoot.get();
  // A source that has a parent gets its clone just before it in the list, so the clone draws first
  // and lies behind.
  CSprite2D* pClone = Create(pParent, pSource->m_pTexture, pSource);
  pSource->CopyProps(*pClone);
  return pClone;
}

void CSprite2DRoot::Reparent(CSprite2D* pNode, CSprite2D* pParent, CSprite2D* pBefore) {
  const qvk::CNVec3 world = pNode->m_vWorld;
  const float w = float(pNode->m_anSrc[2]), h = float(pNode->m_anSrc[3]);
  // The pivot's screen point must be taken while the old parent is still linked. With old parent x
  // 100, width 40 and pivot 0.5 it is 120; under a new parent at 90 the pivot becomes 0.75, so a
  // scaled node stays in place. The width and height must not be 0.
  const qvk::CNVec3 oldParent = pNode->m_pParent != nullptr ? pNode->m_pParent->m_vWorld : qvk::CNVec3();
  const float qx = oldParent.x + w * pNode->m_fPivotX, qy = oldParent.y + h * pNode->m_fPivotY;
  std::unique_ptr<CSprite2D> pOwned = pNode->Unlink();
  if (pOwned == nullptr) return;  // the root stays where it is
  CSprite2D* pNew = pParent != nullptr ? pParent : m_pRoot.get();
  pNew->AddChild(pBefore, std::move(pOwned));
  const qvk::CNVec3& base = pNew->m_vWorld;
  pNode->m_vLocal = qvk::CNVec3(world.x - base.x, world.y - base.y, world.z - base.z);
  pNode->m_vWorld = world;
  pNode->m_fPivotX = (qx - base.x) / w;
  pNode->m_fPivotY = (qy - base.y) / h;
}

void CSprite2DRoot::Update(float dt) {
  m_pRoot->Update(dt, this);
}

void CSprite2DRoot::Draw(CGWDrawContext* ctx) {
  m_pRoot->Draw(ctx);
}
