/*
 * Keeps a tree of sprite nodes in motion and draws it. An update runs a node's events, derives its
 * world position from its parent and only then moves on to the children, so each child adds to a
 * position already brought up to date. Finished events and dead children are removed when an
 * update next reaches them, not at the moment they are marked. AddChild and Unlink keep m_pParent
 * and m_itSelf in step with the child lists.
 */
#include "Battle/CSprite2D.h"

#include "Battle/CSprite2DList.h"
#include "Battle/CSprite2DRoot.h"
#include "Battle/ISprMoveEventBase.h"
#include "Ui/CGWTexture.h"

#include <DX9_CNDxStdTexture.h>
#include <ZivA_CNImage.h>

#include <algorithm>

namespace {

qvk::CNVec3 Sum(const qvk::CNVec3& a, const qvk::CNVec3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}

qvk::CNVec3 Difference(const qvk::CNVec3& a, const qvk::CNVec3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

}  // namespace

CSprite2D::CSprite2D(CSprite2DRoot* pOwner, CGWTexture* pTexture) : m_pOwner(pOwner), m_pTexture(pTexture) {
  RefreshRect();
}

CSprite2D::~CSprite2D() {
  m_Events.clear();
  m_Children.clear();
}

// Channels are truncated and masked, not clamped, so they must stay within 0 to 1: {1, 0.5, 0, 1}
// packs to FFFF7F00, while 1.1 would wrap to 24.
uint32_t CSprite2D::PackColor(const float afColor[4]) {
  auto byte = [](float f) { return uint32_t(int32_t(f * 255.0f)) & 0xFFu; };
  return byte(afColor[3]) << 24 | byte(afColor[0]) << 16 | byte(afColor[1]) << 8 | byte(afColor[2]);
}

// The pivot is kept as a fraction of the source size, so the rectangle must be filled first. For a
// 64 x 32 cell, (32, 32) becomes (0.5, 1).
void CSprite2D::SetPivot(float x, float y) {
  m_fPivotX = x / float(m_anSrc[2]);
  m_fPivotY = y / float(m_anSrc[3]);
}

// Links, children, events and the owner are left out, so the target keeps its own place in the
// tree.
void CSprite2D::CopyProps(CSprite2D& target) const {
  std::copy(m_afColor, m_afColor + 4, target.m_afColor);
  std::copy(m_afColor2, m_afColor2 + 4, target.m_afColor2);
  target.m_fPivotX = m_fPivotX;
  target.m_fPivotY = m_fPivotY;
  target.m_fScaleX = m_fScaleX;
  target.m_fScaleY = m_fScaleY;
  target.m_vLocal = m_vLocal;
  target.m_vWorld = m_vWorld;
  target.m_bDead = m_bDead;
  target.m_pTexture = m_pTexture;
  target.m_pCells = m_pCells;
  target.m_nList = m_nList;
  target.m_nCell = m_nCell;
  target.m_dwDrawMode = m_dwDrawMode;
  std::copy(m_anSrc, m_anSrc + 4, target.m_anSrc);
}

void CSprite2D::AddChild(CSprite2D* pBefore, std::unique_ptr<CSprite2D> pChild) {
  Children::iterator at = m_Children.end();
  // A pBefore that is not a child of this node is ignored and the new child goes last, drawn over
  // its siblings.
  if (pBefore != nullptr && pBefore->m_pParent == this) at = pBefore->m_itSelf;
  CSprite2D* pNode = pChild.get();
  pNode->m_itSelf = m_Children.insert(at, std::move(pChild));
  pNode->m_pParent = this;
  pNode->m_vWorld = Sum(m_vWorld, pNode->m_vLocal);
}

std::unique_ptr<CSprite2D> CSprite2D::Unlink() {
  if (m_pParent == nullptr) return nullptr;
  // The pointer is moved out before the erase, which would otherwise delete the node.
  std::unique_ptr<CSprite2D> pSelf = std::move(*m_itSelf);
  m_pParent->m_Children.erase(m_itSelf);
  m_pParent = nullptr;
  return pSelf;
}

void CSprite2D::RefreshRect() {
  if (m_pTexture == nullptr) return;
  qvk::CNImage* pImage = m_pTexture->m_pImage;
  if (pImage == nullptr) return;
  if (pImage->m_pTexture == nullptr) {
    pImage->UpdateLoad();
    return;
  }
  if (m_pCells != nullptr) {
    const CSprite2DList::t_Cell* pCell = m_pCells->GetCell(m_nList, m_nCell);
    if (pCell == nullptr) return;
    m_anSrc[0] = pCell->x, m_anSrc[1] = pCell->y, m_anSrc[2] = pCell->w, m_anSrc[3] = pCell->h;
    return;
  }
  m_anSrc[0] = 0, m_anSrc[1] = 0;
  m_anSrc[2] = int32_t(pImage->m_pTexture->GetWidth());
  m_anSrc[3] = int32_t(pImage->m_pTexture->GetHeight());
}

void CSprite2D::SetCell(CSprite2DList* pCells, int32_t nList, int32_t nCell) {
  m_pCells = pCells;
  m_nList = nList;
  m_nCell = nCell;
  RefreshRect();
}

void CSprite2D::AddEvent(ISprMoveEventBase* pEvent) {
  // The list takes ownership, so pEvent must come from new.
  m_Events.emplace_back(pEvent);
}

void CSprite2D::UpdateEvents(float dt, CSprite2DRoot* pHolder) {
  for (auto it = m_Events.begin(); it != m_Events.end();) {
    // Erasing here, and not when the event ends, keeps it from being destroyed inside its own
    // Update.
    if ((*it)->m_byFinished != 0) {
      it = m_Events.erase(it);
      continue;
    }
    (*it)->Update(dt, this, pHolder);
    ++it;
  }
  m_vWorld = m_pParent == nullptr ? m_vLocal : Sum(m_pParent->m_vWorld, m_vLocal);
}

void CSprite2D::Update(float dt, CSprite2DRoot* pHolder) {
  UpdateEvents(dt, pHolder);
  for (auto it = m_Children.begin(); it != m_Children.end();) {
    if ((*it)->m_bDead) {
      it = m_Children.erase(it);
      continue;
    }
    (*it)->Update(dt, pHolder);
    ++it;
  }
}

void CSprite2D::Draw(CGWDrawContext* ctx) {
  if (m_bDead) return;
  for (const std::unique_ptr<CSprite2D>& pChild : m_Children) pChild->Draw(ctx);
  DrawSelf(ctx);
}

CSprite2D::t_DrawRect CSprite2D::GetDrawRect() const {
  const float w = float(m_anSrc[2]), h = float(m_anSrc[3]);
  if (m_fScaleX == 1.0f && m_fScaleY == 1.0f)
    return {float(int32_t(m_vWorld.x)), float(int32_t(m_vWorld.y)), w, h, false};
  // World minus local gives the parent's position, from which the pivot is measured. With parent x
  // 100, local 10, width 40, pivot 0.5 and scale 2, px is 120, the left edge 100 and the right
  // edge 180.
  const qvk::CNVec3 parent = Difference(m_vWorld, m_vLocal);
  const float px = parent.x + w * m_fPivotX, py = parent.y + h * m_fPivotY;
  const float left = px + (m_vWorld.x - px) * m_fScaleX, top = py + (m_vWorld.y - py) * m_fScaleY;
  const float right = px + (m_vWorld.x + w - px) * m_fScaleX, bottom = py + (m_vWorld.y + h - py) * m_fScaleY;
  return {left, top, right - left, bottom - top, true};
}

void CSprite2D::DrawSelf(CGWDrawContext* ctx) {
  if (m_pTexture == nullptr) return;
  if (m_pCells == nullptr) {
    const RECT dst{m_anSrc[0], m_anSrc[1], m_anSrc[2], m_anSrc[3]};
    m_pTexture->Draw(ctx, &dst, nullptr, nullptr);
    return;
  }
  // Nodes can share one texture, as clones do, so its colours and draw mode are set before each
  // draw.
  m_pTexture->SetColor(PackColor(m_afColor));
  for (D3DCOLOR& corner : m_pTexture->m_Sprite.m_Specular) corner = PackColor(m_afColor2);
  m_pTexture->SetDrawMode(m_dwDrawMode);
  const t_DrawRect rect = GetDrawRect();
  if (!rect.bStretched)
    m_pCells->DrawCell(ctx, m_nList, m_nCell, m_pTexture, rect.x, rect.y);
  else
    m_pCells->DrawCellStretched(ctx, m_nList, m_nCell, m_pTexture, rect.x, rect.y, rect.w, rect.h);
}

CSprite2D* CSprite2D::Clone() {
  return m_pOwner->Clone(this);
}

void CSprite2D::Reparent(CSprite2D* pParent, CSprite2D* pBefore) {
  m_pOwner->Reparent(this, pParent, pBefore);
}
