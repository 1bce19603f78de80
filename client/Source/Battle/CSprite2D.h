// One node of a screen sprite tree: drawn from a cell of its texture at its
// world position (parent's world plus local), scaled about its pivot, moved
// and faded by the sprite-move events it owns. Children draw first, so a
// node covers them.
#pragma once

#include "Ui/CGWDrawContext.h"

#include <Sys_CNVec.h>

#include <cstdint>
#include <list>
#include <memory>

class CGWTexture;
class CSprite2DList;
class CSprite2DRoot;
class ISprMoveEventBase;

class CSprite2D {
 public:
  using Children = std::list<std::unique_ptr<CSprite2D>>;

  // Where a node is drawn: the destination rectangle and whether it takes
  // the stretched path.
  struct t_DrawRect {
    float x, y, w, h;
    bool bStretched;
  };

  CSprite2D(CSprite2DRoot* pOwner, CGWTexture* pTexture);
  ~CSprite2D();
  CSprite2D(const CSprite2D&) = delete;
  CSprite2D& operator=(const CSprite2D&) = delete;

  // The scaling point (x, y) in pixels from the parent's world position.
  void SetPivot(float x, float y);
  void CopyProps(CSprite2D& target) const;
  void AddChild(CSprite2D* pBefore, std::unique_ptr<CSprite2D> pChild);
  // Out of the parent's children; the caller owns it.
  std::unique_ptr<CSprite2D> Unlink();
  void RefreshRect();
  void SetCell(CSprite2DList* pCells, int32_t nList, int32_t nCell);
  void AddEvent(ISprMoveEventBase* pEvent);
  void UpdateEvents(float dt, CSprite2DRoot* pHolder);
  void Update(float dt, CSprite2DRoot* pHolder);
  void Draw(CGWDrawContext* ctx);
  void DrawSelf(CGWDrawContext* ctx);
  t_DrawRect GetDrawRect() const;
  CSprite2D* Clone();
  void Reparent(CSprite2D* pParent, CSprite2D* pBefore);

  // Colours pack as a<<24 | r<<16 | g<<8 | b from the channels x 255.
  static uint32_t PackColor(const float afColor[4]);

  Children m_Children;
  CSprite2DRoot* m_pOwner;
  CSprite2D* m_pParent = nullptr;
  std::list<std::unique_ptr<ISprMoveEventBase>> m_Events;
  float m_afColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float m_afColor2[4] = {};
  float m_fPivotX = 0.0f;
  float m_fPivotY = 0.0f;
  float m_fScaleX = 1.0f;
  float m_fScaleY = 1.0f;
  qvk::CNVec3 m_vLocal;
  qvk::CNVec3 m_vWorld;
  bool m_bDead = false;
  int32_t m_anSrc[4] = {};  // x, y, w, h
  CGWTexture* m_pTexture;
  CSprite2DList* m_pCells = nullptr;
  int32_t m_nList = 0;
  int32_t m_nCell = 0;
  uint32_t m_dwDrawMode = 0;
  Children::iterator m_itSelf;
};
