// The running list of every effect object, stepped once a frame in the
// order added; objects spawned during a step are stepped in the same walk.
// Also the two request slots through which effects drive the battle camera
// and the battle's colour fades.
#pragma once

#include "CEffectObj.h"
#include "ZSortDrawListPool.h"

#include <Sys_CNVec.h>

#include <cstdint>
#include <vector>

struct IDirect3DDevice9;
class CEffectFactory;
class CEffectView;
class CImageBankHandle;
namespace qvk {
class CNImage;
}

// The pending camera request: a flags word and two vectors.
struct t_EffectCameraReq {
  uint32_t m_dwFlags = 0;
  qvk::CNVec3 m_v0;
  qvk::CNVec3 m_v1{0.0872665f, 0.0f, 0.0f};
};

using EffectElemHook = void (*)(CEffectObj*);
using EffectElemStepHook = void (*)(CEffectObj*, float);

class CEffectSystem {
 public:
  CEffectSystem() = default;
  virtual ~CEffectSystem();
  CEffectSystem(const CEffectSystem&) = delete;
  CEffectSystem& operator=(const CEffectSystem&) = delete;

  virtual void Clear() {}
  virtual void Update(float fStep);
  virtual void Draw(IDirect3DDevice9* /*pDevice*/, const CEffectView* /*pView*/) {}
  virtual ZSortDrawListPool* DrawSorted(IDirect3DDevice9* /*pDevice*/, const CEffectView* /*pView*/) {
    return nullptr;
  }
  virtual void HoldImage(qvk::CNImage* /*hImage*/) {}
  virtual void HoldImageBank(CImageBankHandle* /*hBank*/) {}
  virtual void ExpireHeld(uint32_t /*dwTime*/) {}
  // The view of the current draw pass, which the draw handlers read.
  virtual const CEffectView* GetDrawView() const { return nullptr; }

  // The object joins the running list with the next run id and its
  // generator seeded with it; 0 (not added) for an empty reference or a
  // stopped system.
  uint32_t AddEffect(const CEffectObjRef& ref);
  // The running list's reference of the first object with the run id;
  // an empty reference when none.
  const CEffectObjRef& FindById(uint32_t uRunId) const;
  // Every object leaves the list (cues stopped, nothing finished).
  void ClearEffects();
  // ClearEffects, Clear, then no object is accepted until the next start.
  void Stop();

  void SetCameraReq(int32_t nPriority, const t_EffectCameraReq& req);
  bool GetCameraReq(t_EffectCameraReq* pOut) const;
  void ClearCameraReq();
  void SetSystemReq(int32_t nPriority, const uint32_t (&words)[4]);
  bool GetSystemReq(uint32_t (&words)[4]) const;
  void ClearSystemReq();

  CEffectFactory* GetFactory() const { return m_pFactory; }
  size_t GetCount() const { return m_Running.size(); }
  const std::vector<CEffectObjRef>& GetRunning() const { return m_Running; }
  bool IsStopped() const { return m_uNextId == 0; }

  EffectElemHook m_fnElemStart = nullptr;     // at every element's start, first
  EffectElemStepHook m_fnElemStep = nullptr;  // at every element's step, last

 protected:
  // The base part of a start: the factory and hooks, run ids from 1.
  void Start(CEffectFactory* pFactory, EffectElemHook fnStart, EffectElemStepHook fnStep);

 private:
  // Init on the first step (and the catch-up run); false drops the object.
  static bool InitOnce(CEffectObj& obj);
  // Asks for the memory the walk reads at slot i a few slots ahead.
  void Prefetch(size_t i) const;

  std::vector<CEffectObjRef> m_Running;
  uint32_t m_uNextId = 0;
  CEffectObjRef m_Empty;
  CEffectFactory* m_pFactory = nullptr;
  int32_t m_nCameraPriority = 0;
  std::vector<t_EffectCameraReq> m_CameraReq;
  int32_t m_nSystemPriority = 0;
  std::vector<uint32_t> m_SystemReq;
};
