/*
 * Splits an emitter's source in two: the emission values stay here, and the look and motion go
 * into a template source for the particles. Setup builds that template only when no particle
 * effect id is given, then clears or masks emitter values that the particles have taken over. The
 * base Setup is not run, so a base value the emitter needs has to be copied here.
 */
#include "CEffectParam_Particle.h"

#include "CEffectObj.h"
#include "CEffectSrcParam_Particle.h"
#include "CEffectSrcParam_SprAnim.h"
#include "CEffectSrcParam_Sprite.h"

#include <algorithm>
#include <iterator>

namespace {

// Flag bits kept by the emitter and withheld from its particles, 0x520 together: flags of 0x1520
// give the particles 0x1000 and leave the emitter 0x520.
constexpr uint32_t kEmitterBits = 0x20 | 0x100 | 0x400;

template <class A, class B>
void CopyArray(const A& from, B& to) {
  std::copy(std::begin(from), std::end(from), std::begin(to));
}

// What a particle takes over from its emitter's source, whatever its class.
void CopyParticleValues(const CEffectSrcParam_Particle& s, CEffectSrcParam& t) {
  // Particles have a life field of their own; s.m_nLife is the emitter's.
  t.m_nLife = s.m_nPartLife;
  t.m_dwFlags = s.m_dwFlags & ~kEmitterBits;
  t.m_dwImageFlags = s.m_dwImageFlags;
  t.m_dwTrackLoop = s.m_dwTrackLoop;
  t.m_nBlend = s.m_nBlend;
  t.m_nDrawPriority = s.m_nDrawPriority;
  t.m_nFadeIn = s.m_nFadeIn;
  t.m_nHold = s.m_nHold;
  t.m_nDelay = s.m_nDelay;
  CopyArray(s.m_afTexScroll, t.m_afTexScroll);
  CopyArray(s.m_afColorRate01, t.m_afColorRate01);
  CopyArray(s.m_afColorRate23, t.m_afColorRate23);
  t.m_dwColor0 = s.m_dwColor0;
  t.m_dwColor1 = s.m_dwColor1;
  t.m_dwColor2 = s.m_dwColor2;
  t.m_dwColor3 = s.m_dwColor3;
  t.m_vBounce = s.m_vBounce;
  t.m_nPassEffectId = s.m_nPassEffectId;
  t.m_nGroundEffectId = s.m_nGroundEffectId;
  t.m_nHitValue = s.m_nHitValue;
  CopyArray(s.m_avRandMin, t.m_avRandMin);
  CopyArray(s.m_avRandMax, t.m_avRandMax);
  // Keys take the place of the constant motion: when there are any, the template keeps its default
  // position, velocity and acceleration.
  if (!s.m_lstPosKeys.empty()) {
    t.m_lstPosKeys = s.m_lstPosKeys;
  } else {
    t.m_vPos = s.m_vPos;
    t.m_vVel = s.m_vVel;
    t.m_vAccel = s.m_vAccel;
  }
  if (!s.m_lstScaleKeys.empty()) {
    t.m_lstScaleKeys = s.m_lstScaleKeys;
  } else {
    t.m_vScale = s.m_vScale;
    t.m_vScaleVel = s.m_vScaleVel;
    t.m_vScaleAccel = s.m_vScaleAccel;
  }
  t.m_lstImageKeys = s.m_lstImageKeys;
  CopyArray(s.m_alstColorKeys, t.m_alstColorKeys);
}

}  // namespace

CEffectSrcParamRef CEffectParam_Particle::MakeTemplate(const CEffectSrcParam_Particle& s) const {
  CEffectSrcParam* pTemplate = nullptr;
  // The animation name chooses the class, and m_nType has to match it, as the factory refuses a
  // source of another class than its type's.
  if (s.m_strAnim.empty()) {
    auto* pSprite = new CEffectSrcParam_Sprite;
    pSprite->m_nType = 1;
    CopyArray(s.m_afPartSize, pSprite->m_afSize);
    CopyArray(s.m_afPartSizeVel, pSprite->m_afSizeVel);
    pSprite->m_fAngle = s.m_fPartAngle;
    pSprite->m_fAngleVel = s.m_fPartAngleVel;
    pSprite->m_strImage = s.m_strImage;
    CopyArray(s.m_rcTex, pSprite->m_rcTex);
    pTemplate = pSprite;
  } else {
    auto* pAnim = new CEffectSrcParam_SprAnim;
    pAnim->m_nType = 28;
    pAnim->m_strAnim = s.m_strAnim;
    pAnim->m_strAnimPackage = s.m_strAnimPackage;
    pAnim->m_strAnimImageBank = s.m_strAnimImageBank;
    pAnim->m_nAnimLoop = s.m_nAnimLoop;
    pTemplate = pAnim;
  }
  CopyParticleValues(s, *pTemplate);
  return CEffectSrcParamRef(pTemplate);
}

void CEffectParam_Particle::Setup(const CEffectSrcParam_Particle& s) {
  m_nType = s.m_nType;
  m_nLife = s.m_nLife;
  m_nDelay = s.m_nDelay;
  m_dwFlags = s.m_dwFlags;
  m_trkSound = s.m_lstSoundKeys;
  for (t_EffectKeySound& key : m_trkSound) key.m_nState = 0;
  m_nEmitted = 0;
  m_nNextEmit = 0;
  m_nEmitMax = s.m_nEmitMax;
  m_nEmitInterval = s.m_nEmitInterval;
  m_dwEmitFlags = s.m_dwEmitFlags;
  m_nFollowMode = s.m_nFollowMode;
  m_nPartEffectId = s.m_nPartEffectId;
  for (int i = 0; i < 2; ++i) {
    CopyArray(s.m_avAreaVal[i], m_avAreaVal[i]);
    CopyArray(s.m_avAreaVal[i], m_avArea[i]);
    CopyArray(s.m_avAreaVel[i], m_avAreaVel[i]);
    CopyArray(s.m_avAreaAccel[i], m_avAreaAccel[i]);
    // With flag 0x20 set the source's area keys are left out, even when it has some.
    m_atrkArea[i] = (m_dwFlags & 0x20) != 0 ? std::vector<t_EffectKeyV4>{} : s.m_alstAreaKeys[i];
  }
  CopyArray(s.m_afEmitAngle, m_afEmitAngle);
  CopyArray(s.m_afPartSize, m_afSizeMax);
  // With an effect id there is no template, and the emitter keeps its own life, delay and full
  // flags.
  if (m_nPartEffectId != 0) return;
  m_pTemplate = MakeTemplate(s);
  m_dwFlags &= kEmitterBits;
  m_dwImageFlags = s.m_dwImageFlags & 0x100;
  m_dwTrackLoop = 0;
  // The delay went into the template, so keeping it here as well would apply it twice. A life of 0
  // means the base Update does not end the emitter by age.
  m_nDelay = 0;
  m_nLife = 0;
}
