// The run-time values of one running element: set up once from its source
// parameter, then changed every frame by its start, step, sound cues, hit
// boxes and drawing. Holds the element's loaded images until it goes.
#pragma once

#include "EffectElementTypes.h"
#include "EffectKeys.h"
#include "EffectPool.h"
#include "t_EffectElementStartValues.h"
#include "t_EffectElementValues.h"

#include <Sys_CNVec.h>
#include <Sys_TNref_ptr.h>

#include <cstdint>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qvk {
class CNImage;
}
class CEffectSrcParam;
class CImageBankHandle;

// An image key with the handles the element's resource loader fills.
struct t_EffectImageKeyRt {
  int32_t m_nFrame = 0;
  std::string m_strImage;
  int32_t m_anRect[4] = {};
  CImageBankHandle* m_hBank = nullptr;  // one use held
  int32_t m_nBankIndex = -1;
  qvk::CNImage* m_hImage = nullptr;  // one reference held
};

// A playing sound cue: the cue that started it, the flags decided at its
// start, the position last sent and the play handle (0: none).
struct t_EffectSoundCue {
  uint32_t m_dwHandle = 0;
  uint32_t m_dwCueFlags = 0;
  int32_t m_nSoundId = 0;
  qvk::CNVec3 m_vPos;
};

// What a ring record keeps of an element's values at one step: placement,
// texture rectangle, image (one reference held, released by the parameter
// that owns the ring) and the four colours.
struct t_EffectStepRecord {
  qvk::CNVec3 m_vPos;
  qvk::CNVec3 m_vRot;
  qvk::CNVec3 m_vScale{1.0f, 1.0f, 1.0f};
  int32_t m_rcTex[4] = {};
  qvk::CNImage* m_hImage = nullptr;
  uint32_t m_dwColor0 = 0, m_dwColor1 = 0, m_dwColor2 = 0, m_dwColor3 = 0;
};

// What an element reads at its start, and the image and colour tracks,
// whose keys a step reads only when it has any: kept apart, so that the lines
// every step streams through hold the values it changes.
struct t_EffectParamCold : t_EffectElementStartValues, EffectColdPoolAllocated {
  std::vector<t_EffectImageKeyRt> m_trkImage;
  std::vector<t_EffectKeyF> m_atrkColor[8];
  qvk::CNVec3 m_avRand[6];
};

class CEffectParam : public t_EffectElementValues, public EffectPoolAllocated {
 public:
  // Repeat bits of m_dwTrackLoop.
  static constexpr uint32_t LOOP_POS = 0x100, LOOP_SCALE = 0x200, LOOP_COLOR0 = 0x1000, LOOP_COLOR4 = 0x10000;
  static constexpr uint32_t LOOP_CIRCLE0 = 0x100000, LOOP_POINT3 = 0x800000, LOOP_POLY = 0x1000000;
  static constexpr uint32_t LOOP_CIRCLE_D = 0x10000000, LOOP_CIRCLE_E = 0x20000000;

  CEffectParam() = default;
  explicit CEffectParam(EffectClass eClass) : m_eClass(eClass) {}
  virtual ~CEffectParam();
  CEffectParam(const CEffectParam&) = delete;
  CEffectParam& operator=(const CEffectParam&) = delete;

  // The base set-up from the source (every class but the emitter runs it).
  void Setup(const CEffectSrcParam& src);
  // The repeat bit of colour track i (0-7).
  static uint32_t ColorLoopBit(int i) { return i < 4 ? LOOP_COLOR0 << i : LOOP_COLOR4 << (i - 4); }
  bool Repeats(uint32_t dwBit) const { return (m_dwTrackLoop & dwBit) != 0; }
  // The values of this step into a ring record (its image exchanged).
  void RecordStep(t_EffectStepRecord* pRecord) const;
  // Colour track i (0-7) takes the keys.
  void SetColorTrack(int i, std::vector<t_EffectKeyF> keys);
  // The image keys, for the loader to give them their images.
  std::span<t_EffectImageKeyRt> ImageKeys() { return m_pCold->m_trkImage; }
  // Whether the image track, and any colour track, has keys: answered from
  // the lines every step reads, the tracks themselves lying apart.
  bool HasImageKeys() const { return m_bImageKeys; }
  bool HasColorKeys() const { return m_bColorKeys; }

  // The class this object was made as (typed access every step without
  // RTTI), then what every step reads, together.
  const EffectClass m_eClass = EffectClass::None;

 private:
  // Kept with the tracks, which change only through Setup and SetColorTrack.
  bool m_bImageKeys = false;
  bool m_bColorKeys = false;

 public:
  qvk::CNVec3 m_vPos0;
  qvk::CNVec3 m_vRot0;
  std::vector<t_EffectKeyV3> m_trkPos;
  std::vector<t_EffectKeyV3> m_trkScale;
  std::vector<t_EffectKeySound> m_trkSound;
  std::list<t_EffectSoundCue> m_lstSounds;
  float m_afTexOffset[2] = {};
  CImageBankHandle* m_hBank = nullptr;  // one use held
  int32_t m_nBankIndex = -1;
  qvk::CNImage* m_hImage = nullptr;  // one reference held

 private:
  const std::unique_ptr<t_EffectParamCold> m_pCold = std::make_unique<t_EffectParamCold>();

 public:
  // The values that live in the cold record, under their own names.
  std::string& m_strImage = m_pCold->m_strImage;
  std::vector<int32_t>& m_vecStartEffectIds = m_pCold->m_vecStartEffectIds;
  qvk::CNVec3 (&m_avRandMin)[6] = m_pCold->m_avRandMin;
  qvk::CNVec3 (&m_avRandMax)[6] = m_pCold->m_avRandMax;
  qvk::CNVec3 (&m_avRand)[6] = m_pCold->m_avRand;
  const std::vector<t_EffectImageKeyRt>& m_trkImage = m_pCold->m_trkImage;
  const std::vector<t_EffectKeyF> (&m_atrkColor)[8] = m_pCold->m_atrkColor;

 private:
  void SetupImageTrack(const CEffectSrcParam& src);
};

using CEffectParamRef = qvk::TNref_ptr<CEffectParam>;

// The parameters as class P; null when none or of another class.
template <class P>
P* EffectParamCast(CEffectParam* pParam) {
  return pParam != nullptr && pParam->m_eClass == P::kClass ? static_cast<P*>(pParam) : nullptr;
}
