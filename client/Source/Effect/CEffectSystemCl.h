// The client's effect system: the running list plus what drawing needs. It
// owns the effect view the draw handlers read, files the running objects
// into eight draw layers or draws them at once, applies the player's
// option to switch effects off, and keeps the images and banks that
// elements used for ten minutes after their last use.
#pragma once

#include "CEffectSystem.h"
#include "CEffectView.h"
#include "ZSortDrawListPool.h"

#include <cstdint>
#include <map>
#include <memory>

class CImageBankMap;
class CSprAnimMap;
namespace qvk {
class CNImageMap;
class CNPkdFileMap;
}  // namespace qvk

class CEffectSystemCl : public CEffectSystem {
 public:
  static constexpr size_t kLayers = 8;

  CEffectSystemCl();
  ~CEffectSystemCl() override;

  // Starts the system; false (draw layers not made) leaves it without them.
  bool Init(uint8_t bDrawOn, CEffectFactory* pFactory, qvk::CNImageMap* pImageMap, CImageBankMap* pBankMap,
            qvk::CNPkdFileMap* pPkdMap, EffectElemHook fnStart, EffectElemStepHook fnStep);
  // Clears the effects and held resources, frees the layers and caches and
  // stops the system until the next Init.
  void Term();
  void SetDrawEffect(uint8_t bOn) { m_bDrawAll = bOn; }

  void Clear() override;
  // Draws every object at once (those drawn when effects are off only).
  void Draw(IDirect3DDevice9* pDevice, const CEffectView* pView) override;
  // Files every drawn object into the layer of its draw priority (0-7) and
  // returns the layers; null when drawing is off at Init.
  ZSortDrawListPool* DrawSorted(IDirect3DDevice9* pDevice, const CEffectView* pView) override;
  void HoldImage(qvk::CNImage* hImage) override;
  void HoldImageBank(CImageBankHandle* hBank) override;
  // Lets go of every held image and bank last held before the time.
  void ExpireHeld(uint32_t dwTime) override;

  const CEffectView* GetDrawView() const override { return &m_view; }
  size_t GetHeldImageCount() const { return m_pHeldImages ? m_pHeldImages->size() : 0; }
  size_t GetHeldBankCount() const { return m_pHeldBanks ? m_pHeldBanks->size() : 0; }

  qvk::CNImageMap* m_pImageMap = nullptr;
  CImageBankMap* m_pBankMap = nullptr;
  std::unique_ptr<CSprAnimMap> m_pSprAnimMap;
  uint8_t m_bDrawOn = 0;
  uint8_t m_bDrawAll = 1;

 private:
  // Whether the object is drawn by the passes.
  bool IsDrawn(const CEffectObj& obj) const { return m_bDrawAll != 0 || obj.m_bAlwaysDraw != 0; }
  static int32_t DrawLayerEntry(uintptr_t uDevice, void* pData);

  CEffectView m_view;
  std::unique_ptr<ZSortDrawListPool> m_pLayers;
  std::unique_ptr<std::map<qvk::CNImage*, uint32_t>> m_pHeldImages;
  std::unique_ptr<std::map<CImageBankHandle*, uint32_t>> m_pHeldBanks;
};
