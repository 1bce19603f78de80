// One running element of an effect, and the base of the control object. The
// effect system steps it once a frame, drops it once finished and hands it
// to the draw passes; its type's callbacks do the element's own work.
#pragma once

#include "CEffectParam.h"
#include "CEffectPosParam.h"
#include "EffectHitBoxList.h"
#include "EffectPool.h"

#include <Sys_ExRandMT.h>
#include <Sys_TNref_object.h>
#include <Sys_TNref_ptr.h>

#include <cstdint>
#include <memory>

struct IDirect3DDevice9;
class CEffectCtrlObj;
class CEffectObj;
class CEffectSystem;
class CEffectView;

using EffectInitFn = bool (*)(CEffectObj*);
using EffectUpdateFn = void (*)(CEffectObj*, float);
using EffectDrawFn = int32_t (*)(IDirect3DDevice9*, const CEffectView*, CEffectObj*);
using EffectHitBoxFn = void (*)(CEffectObj*);
using EffectSoundCueFn = void (*)(CEffectObj*);
using EffectCtrlLink = qvk::TNsync_ref_object<CEffectCtrlObj>;

class CEffectObj : public EffectPoolAllocated {
 public:
  static constexpr uint32_t FLAG_HITBOX = 0x1000;

  explicit CEffectObj(CEffectSystem* pSystem);
  virtual ~CEffectObj();
  CEffectObj(const CEffectObj&) = delete;
  CEffectObj& operator=(const CEffectObj&) = delete;

  // The init callback's answer; true without one.
  virtual bool Init();
  // One step: the update callback once the start frame is reached, then
  // the sound cues and rectangles (not while catching up), then the end by age.
  virtual void Update(float fStep);
  // The draw handler, when visible and not finished; 0.
  virtual int32_t Draw(IDirect3DDevice9* pDevice, const CEffectView* pView);
  virtual void Finish() { m_bFinished = 1; }
  virtual bool IsHitBoxOn() const;
  virtual const EffectHitBoxList& GetHitBoxes() { return m_vecHitBox; }
  virtual void SetFirstPos(const qvk::CNVec3& pos);
  virtual void SetSecondPos(const qvk::CNVec3& pos);
  // The parameters' draw layer; 5 without parameters.
  virtual int32_t GetDrawPriority() const;

  // The control object that spawned this element; null when none or gone.
  CEffectCtrlObj* GetCtrl() const { return m_refCtrl != nullptr ? m_refCtrl->GetObject() : nullptr; }
  // Holds the given link to the control object (one count).
  void SetCtrl(EffectCtrlLink* pLink);

  // The first line holds what the filing reads and what every step and
  // every draw read first; the second what they read after. The walks ask
  // for these two lines ahead.
  CEffectSystem* m_pSystem;
  uint32_t m_uId = 0;
  uint8_t m_bInitialized = 0;
  uint8_t m_bFinished = 0;
  uint8_t m_bCatchUp = 0;
  uint8_t m_bVisible = 1;  // tested by every step, with the flags above
  int32_t m_nFrame = 0;
  int32_t m_nCatchUpFrames = 0;
  CEffectParamRef m_refParam;
  CEffectPosParamRef m_refPos;
  CEffectPosParamRef m_refPos2;
  EffectUpdateFn m_fnUpdate = nullptr;
  EffectDrawFn m_fnDraw = nullptr;
  EffectSoundCueFn m_fnSoundCue = nullptr;
  EffectHitBoxFn m_fnHitBox = nullptr;
  qvk::CNVec3 m_vScale{1.0f, 1.0f, 1.0f};
  uint8_t m_bAlwaysDraw = 0;
  uint8_t m_bCameraCtrl = 0;
  // Read by the hit boxes, the start and the links.
  EffectHitBoxList m_vecHitBox;
  EffectCtrlLink* m_refCtrl = nullptr;  // one count held; never deletes the control object
  EffectInitFn m_fnInit = nullptr;
  uint32_t m_uSeed = 0;
  uint32_t m_nRandCount = 0;
  uint32_t m_uEffectId = 0;
  // Apart, with the cold records: its 2.5 KB of state, read at the start and
  // by the few steps that draw numbers, would part the elements the walk
  // reads, and on the heap would spread its small hot objects over many pages.
  const TEffectPoolPtr<qvk::CNRandMT, EffectArena::Cold> m_pRand =
      MakeInEffectPool<qvk::CNRandMT, EffectArena::Cold>();
};

using CEffectObjRef = qvk::TNref_ptr<CEffectObj>;
