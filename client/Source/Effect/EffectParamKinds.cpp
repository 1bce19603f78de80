/*
 * Turns one numbered record of an effect file into a field or a track key of a source parameter.
 * ApplyEffectParamKind wraps the record in a CParamRecord and offers the kind first to ApplyBase,
 * then to the function of the parameter's own class. Those functions map the kind to a member and
 * leave the reading to small helpers, which check the payload's length before they store anything.
 * Keys go through InsertEffectKey, which keeps the tracks in frame order. Image names are resolved
 * by EffectImageName, while animation names just get a base path in front.
 */
#include "EffectParamKinds.h"

#include "CDataImage.h"
#include "CEffectSrcManager.h"
#include "CEffectSrcParam_Circle.h"
#include "CEffectSrcParam_Particle.h"
#include "CEffectSrcParam_Poly.h"
#include "CEffectSrcParam_SprAnim.h"
#include "CEffectSrcParam_Sprite.h"
#include "CEffectSrcParam_System.h"
#include "CGameInterfaceCl.h"

#include <Gam_CNFileSys.h>

#include <cstring>

namespace {

// Offset of the payload in a record. The key readers below write their offsets from the start of
// the record, so their 32 is this same place and must change with it.
constexpr uint32_t kPayload = 32;
constexpr int kMaxPath = 260;

using R = EffectKindResult;

// The payload of one record, read by shape; every read says whether it lay
// inside the record.
class CParamRecord {
 public:
  CParamRecord(uint8_t* pRecord, uint32_t nLength) : m_Image(pRecord, nLength) {}

  bool Has(uint32_t nAt, uint32_t nBytes) const { return m_Image.Holds(nAt, nBytes); }
  uint8_t U8(uint32_t nAt) const { return m_Image.Read8(nAt); }
  uint32_t U32(uint32_t nAt) const { return m_Image.Read32(nAt); }
  int32_t I32(uint32_t nAt) const { return static_cast<int32_t>(U32(nAt)); }
  float F32(uint32_t nAt) const {
    const uint32_t bits = U32(nAt);
    float f = 0.0f;
    // Copies the bit pattern into the float; a cast of the integer would convert its value
    // instead.
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  qvk::CNVec3 Vec3(uint32_t nAt) const { return {F32(nAt), F32(nAt + 4), F32(nAt + 8)}; }
  // The NUL-terminated text at nAt; null when it does not end inside the record.
  const char* Text(uint32_t nAt) const {
    // Besides refusing a text that starts outside, this keeps the length given to memchr from
    // wrapping round, as nAt is then below the size.
    if (!Has(nAt, 1)) return nullptr;
    const char* p = reinterpret_cast<const char*>(m_Image.GetData() + nAt);
    return std::memchr(p, 0, m_Image.GetSize() - nAt) != nullptr ? p : nullptr;
  }

 private:
  CDataImage m_Image;
};

// The output is written only after the length check, so a damaged record leaves the member with
// the value it had. The other single-value helpers keep the same rule.
R Word(const CParamRecord& r, int32_t* pOut) {
  if (!r.Has(kPayload, 4)) return R::Damaged;
  *pOut = r.I32(kPayload);
  return R::Applied;
}
R Word(const CParamRecord& r, uint32_t* pOut) {
  if (!r.Has(kPayload, 4)) return R::Damaged;
  *pOut = r.U32(kPayload);
  return R::Applied;
}
R Float(const CParamRecord& r, float* pOut) {
  if (!r.Has(kPayload, 4)) return R::Damaged;
  *pOut = r.F32(kPayload);
  return R::Applied;
}
R Floats(const CParamRecord& r, float* pOut, int n) {
  // The whole array is checked before the first element is stored, so it is never half filled.
  if (!r.Has(kPayload, 4u * n)) return R::Damaged;
  for (int i = 0; i < n; ++i) pOut[i] = r.F32(kPayload + 4 * i);
  return R::Applied;
}
R Vec3(const CParamRecord& r, qvk::CNVec3* pOut) {
  if (!r.Has(kPayload, 12)) return R::Damaged;
  *pOut = r.Vec3(kPayload);
  return R::Applied;
}
R Text(const CParamRecord& r, std::string* pOut, const std::string& prefix) {
  const char* p = r.Text(kPayload);
  if (p == nullptr) return R::Damaged;
  *pOut = prefix + p;
  return R::Applied;
}

R KeyF(const CParamRecord& r, TEffectKeyList<t_EffectKeyF>& list) {
  // Frame, value and the one-byte lerp flag: 4 + 4 + 1 = 9 bytes, the flag at 40. A second key for
  // the same frame is dropped, so the first record wins.
  if (!r.Has(kPayload, 9)) return R::Damaged;
  InsertEffectKey(list, t_EffectKeyF{r.I32(32), r.F32(36), r.U8(40)}, false);
  return R::Applied;
}
R KeyV3(const CParamRecord& r, TEffectKeyList<t_EffectKeyV3>& list) {
  // Frame, three floats and the flag: 4 + 12 + 1 = 17 bytes, which puts the flag at 48.
  if (!r.Has(kPayload, 17)) return R::Damaged;
  InsertEffectKey(list, t_EffectKeyV3{r.I32(32), r.Vec3(36), r.U8(48)}, false);
  return R::Applied;
}
R KeyV4(const CParamRecord& r, TEffectKeyList<t_EffectKeyV4>& list) {
  // Frame, four floats and the flag: 4 + 16 + 1 = 21 bytes, which puts the flag at 52.
  if (!r.Has(kPayload, 21)) return R::Damaged;
  t_EffectKeyV4 key;
  key.m_nFrame = r.I32(32);
  for (int i = 0; i < 4; ++i) key.m_afValue[i] = r.F32(36 + 4 * i);
  key.m_bLerp = r.U8(52);
  InsertEffectKey(list, key, false);
  return R::Applied;
}
R KeySound(const CParamRecord& r, TEffectKeyList<t_EffectKeySound>& list) {
  if (!r.Has(kPayload, 24)) return R::Damaged;
  t_EffectKeySound key;
  key.m_nFrame = r.I32(32);
  key.m_nSoundId = r.I32(36);
  key.m_dwSoundFlags = r.U32(40);
  for (int i = 0; i < 3; ++i) key.m_anSoundArg[i] = r.F32(44 + 4 * i);
  // True keeps several sounds on one frame, in the order of their records. The key's m_nState is
  // not read from the record and stays 0.
  InsertEffectKey(list, key, true);
  return R::Applied;
}
R KeyImage(const CParamRecord& r, const CEffectSrcManager& manager, TEffectKeyList<t_EffectKeyImage>& list) {
  const char* pszName = r.Text(64);
  // Two separate checks: frame and rectangle fill 20 bytes from 32 to 51, while the name starts at
  // 64 and must also end inside the record.
  if (!r.Has(kPayload, 20) || pszName == nullptr) return R::Damaged;
  t_EffectKeyImage key;
  key.m_nFrame = r.I32(32);
  for (int i = 0; i < 4; ++i) key.m_anRect[i] = r.I32(36 + 4 * i);
  key.m_strImage = EffectImageName(manager, pszName);
  InsertEffectKey(list, key, false);
  return R::Applied;
}
R KeyCamera(const CParamRecord& r, TEffectKeyList<t_EffectKeyCamera>& list) {
  if (!r.Has(kPayload, 29)) return R::Damaged;
  t_EffectKeyCamera key;
  key.m_nFrame = r.I32(32);
  key.m_dwCamFlags = r.U32(36);
  key.m_vCamOffset = r.Vec3(40);
  // Only the pitch comes from the record; yaw and roll keep the zeros of the key's defaults.
  key.m_vCamAngle.x = r.F32(52);
  key.m_fCamDist = r.F32(56);
  key.m_bLerp = r.U8(60);
  InsertEffectKey(list, key, false);
  return R::Applied;
}

R ApplyBase(CEffectSrcParam& s, const CEffectSrcManager& m, uint32_t k, const CParamRecord& r) {
  // The order of this table is the order of kinds 1 to 9, so kind 4 sets m_vRot. Moving an entry
  // would send the records to the wrong vectors.
  qvk::CNVec3* const vectors[] = {&s.m_vPos,      &s.m_vVel,   &s.m_vAccel,    &s.m_vRot,       &s.m_vRotVel,
                                  &s.m_vRotAccel, &s.m_vScale, &s.m_vScaleVel, &s.m_vScaleAccel};
  if (k >= 1 && k <= 9) return Vec3(r, vectors[k - 1]);
  if (k >= 33 && k <= 36) return KeyF(r, s.m_alstColorKeys[k - 33]);
  // Continues the same array as the line above: kinds 33 to 36 fill tracks 0 to 3, and 87 to 90
  // fill 4 to 7 (87 - 83 = 4).
  if (k >= 87 && k <= 90) return KeyF(r, s.m_alstColorKeys[k - 83]);
  if (k >= 114 && k <= 119) {
    // Both vectors are checked together, 12 bytes each, so a minimum is never stored without its
    // maximum.
    if (!r.Has(kPayload, 24)) return R::Damaged;
    s.m_avRandMin[k - 114] = r.Vec3(32);
    s.m_avRandMax[k - 114] = r.Vec3(44);
    return R::Applied;
  }
  switch (k) {
    case 10:
      return Floats(r, s.m_afColorRate01, 4);
    case 11:
      return Floats(r, s.m_afColorRate23, 4);
    case 12:
      if (!r.Has(kPayload, 16)) return R::Damaged;
      for (int i = 0; i < 4; ++i) s.m_rcTex[i] = r.I32(kPayload + 4 * i);
      return R::Applied;
    case 13:
      return Floats(r, s.m_afTexScroll, 2);
    case 14:
      return Word(r, &s.m_dwFlags);
    case 15:
      return Word(r, &s.m_dwImageFlags);
    case 16:
      return Word(r, &s.m_dwTrackLoop);
    case 17:
      return Word(r, &s.m_nFollowMode);
    case 18:
      return Word(r, &s.m_nDelay);
    case 19: {
      const char* pszName = r.Text(kPayload);
      if (pszName == nullptr) return R::Damaged;
      s.m_strImage = EffectImageName(m, pszName);
      return R::Applied;
    }
    case 20:
      return Word(r, &s.m_nBlend);
    case 21:
      return Word(r, &s.m_nDrawPriority);
    case 22:
      return Word(r, &s.m_nFadeIn);
    case 23:
      return Word(r, &s.m_nHold);
    case 24:
      return Word(r, &s.m_nGroundEffectId);
    case 25:
      return Word(r, &s.m_dwColor0);
    case 26:
      return Word(r, &s.m_dwColor1);
    case 27:
      return Word(r, &s.m_dwColor2);
    case 28:
      return Word(r, &s.m_dwColor3);
    case 29:
      return KeySound(r, s.m_lstSoundKeys);
    case 30:
      return KeyV3(r, s.m_lstPosKeys);
    case 31:
      return KeyV3(r, s.m_lstScaleKeys);
    case 32:
      return KeyImage(r, m, s.m_lstImageKeys);
    case 84:
      return Vec3(r, &s.m_vBounce);
    case 91: {
      const R result = Word(r, &s.m_nHitValue);
      // Hit values run from 0 to 4; anything else, 7 for example, becomes 0. The clamp works on
      // the member, so it also holds when the read failed.
      if (s.m_nHitValue < 0 || s.m_nHitValue > 4) s.m_nHitValue = 0;
      return result;
    }
    case 92:
      return Word(r, &s.m_nPassEffectId);
    case 113: {
      // Read into a local first, so that the list grows only by an id that was really in the
      // record. Each such record adds one more id.
      int32_t id = 0;
      const R result = Word(r, &id);
      if (result == R::Applied) s.m_vecStartEffectIds.push_back(id);
      return result;
    }
    default:
      // Not an error: it tells the caller to try the kind on the parameter's own class.
      return R::Skipped;
  }
}

R ApplySprite(CEffectSrcParam_Sprite& s, uint32_t k, const CParamRecord& r) {
  switch (k) {
    case 37:
      return Floats(r, s.m_afSize, 2);
    case 38:
      return Floats(r, s.m_afSizeVel, 2);
    case 39:
      return Float(r, &s.m_fAngle);
    case 40:
      return Float(r, &s.m_fAngleVel);
    default:
      return R::Skipped;
  }
}

R ApplyCircle(CEffectSrcParam_Circle& s, uint32_t k, const CParamRecord& r) {
  // Ordered as kinds 41 to 49, in groups of value, velocity and acceleration: kind 44 sets
  // m_fHeight and kind 48 sets m_fWidthVel.
  float* const floats[] = {&s.m_fRadius,    &s.m_fRadiusVel, &s.m_fRadiusAcc, &s.m_fHeight,  &s.m_fHeightVel,
                           &s.m_fHeightAcc, &s.m_fWidth,     &s.m_fWidthVel,  &s.m_fWidthAcc};
  if (k >= 41 && k <= 49) return Float(r, floats[k - 41]);
  switch (k) {
    case 50:
      return Word(r, &s.m_nSpinDeg);
    case 51:
      return Word(r, &s.m_nTrailLen);
    case 52:
      return KeyF(r, s.m_lstRadiusKeys);
    case 53:
      return KeyF(r, s.m_lstWidthKeys);
    case 54:
      return KeyF(r, s.m_lstHeightKeys);
    case 107:
      return Float(r, &s.m_fCircleD);
    case 108:
      return Float(r, &s.m_fCircleDVel);
    case 109:
      return Float(r, &s.m_fCircleDAcc);
    case 110:
      return Float(r, &s.m_fCircleE);
    case 111:
      return KeyF(r, s.m_lstCircleKeysD);
    case 112:
      return KeyF(r, s.m_lstCircleKeysE);
    default:
      return R::Skipped;
  }
}

R ApplyPoly(CEffectSrcParam_Poly& s, uint32_t k, const CParamRecord& r) {
  // Three runs of four kinds, one kind for each corner: kinds 55, 59 and 102 all belong to point
  // 0, as start position, velocity and key track.
  if (k >= 55 && k <= 58) return Vec3(r, &s.m_avPoint[k - 55]);
  if (k >= 59 && k <= 62) return Vec3(r, &s.m_avPointVel[k - 59]);
  if (k >= 102 && k <= 105) return KeyV3(r, s.m_alstPointKeys[k - 102]);
  switch (k) {
    case 63:
      return Float(r, &s.m_fPolyValue);
    case 64:
      return Float(r, &s.m_fPolyValueVel);
    case 65:
      return Word(r, &s.m_nSegments);
    case 106:
      return KeyF(r, s.m_lstPolyKeys);
    default:
      return R::Skipped;
  }
}

R ApplyParticle(CEffectSrcParam_Particle& s, const CEffectSrcManager& m, uint32_t k, const CParamRecord& r) {
  switch (k) {
    case 66:
      return Word(r, &s.m_dwEmitFlags);
    case 67:
      return Word(r, &s.m_nEmitMax);
    case 68:
      return Word(r, &s.m_nPartLife);
    case 69:
      return Word(r, &s.m_nEmitInterval);
    case 70:
      return Floats(r, s.m_afPartSize, 2);
    case 71:
      return Floats(r, s.m_afPartSizeVel, 2);
    case 72:
    case 73:
      // The lower kind of each pair is for area vector 0 and the higher for vector 1; kind 73
      // fills m_avAreaVal[1].
      return Floats(r, s.m_avAreaVal[k - 72], 4);
    case 78:
    case 79:
      return Floats(r, s.m_avAreaVel[k - 78], 4);
    case 80:
    case 81:
      return Floats(r, s.m_avAreaAccel[k - 80], 4);
    case 82:
    case 83:
      return KeyV4(r, s.m_alstAreaKeys[k - 82]);
    case 85:
      return Float(r, &s.m_fPartAngle);
    case 86:
      return Float(r, &s.m_fPartAngleVel);
    case 93:
      // Animation names only get the base path in front. Unlike image names they are not passed
      // through the file system, and the bank mode plays no part.
      return Text(r, &s.m_strAnim, m.m_strBasePath1);
    case 94:
      return Text(r, &s.m_strAnimPackage, m.m_strBasePath1);
    case 95:
      return Text(r, &s.m_strAnimImageBank, m.m_strBasePath1);
    case 96:
      return Word(r, &s.m_nAnimLoop);
    case 101:
      return Word(r, &s.m_nPartEffectId);
    case 120:
      return Floats(r, s.m_afEmitAngle, 2);
    default:
      return R::Skipped;
  }
}

R ApplySystem(CEffectSrcParam_System& s, uint32_t k, const CParamRecord& r) {
  switch (k) {
    case 74:
      return KeyCamera(r, s.m_lstCamKeys);
    case 75:
      return Word(r, &s.m_nAfterImages);
    case 76:
      return Word(r, &s.m_nAfterImageStep);
    case 77:
      return Word(r, &s.m_nReqPriority);
    default:
      return R::Skipped;
  }
}

R ApplySprAnim(CEffectSrcParam_SprAnim& s, const CEffectSrcManager& m, uint32_t k, const CParamRecord& r) {
  switch (k) {
    // The same four settings as kinds 93 to 96 of a particle element, under numbers of their own,
    // since a kind is matched against the element's class.
    case 97:
      return Text(r, &s.m_strAnim, m.m_strBasePath1);
    case 98:
      return Text(r, &s.m_strAnimPackage, m.m_strBasePath1);
    case 99:
      return Text(r, &s.m_strAnimImageBank, m.m_strBasePath1);
    case 100:
      return Word(r, &s.m_nAnimLoop);
    default:
      return R::Skipped;
  }
}

}  // namespace

// In bank mode 1 the name is returned as it is. Otherwise it is joined to the base path and
// resolved by the file system; before the game interface or its file system exists, the joined
// path is returned unresolved. pszName must not be null.
std::string EffectImageName(const CEffectSrcManager& manager, const char* pszName) {
  if (manager.m_nBankMode == 1) return pszName;
  const std::string joined = manager.m_strBasePath0 + pszName;
  const qvk::CNFileSys* pFileSys = g_pGameInterface != nullptr ? g_pGameInterface->m_pFileSys : nullptr;
  if (pFileSys == nullptr) return joined;
  // Zeroed, so it reads as a terminated string even if the call below writes nothing.
  char path[kMaxPath] = {};
  pFileSys->GetFilePath(path, kMaxPath, joined.c_str());
  return path;
}

// A result other than Skipped from ApplyBase is final, so a damaged common record is not tried
// again. After that the first matching class decides. Kind 41 on a circle passes ApplyBase as
// Skipped and then sets m_fRadius; the same kind on a sprite ends as Skipped, which lets a reader
// pass over it and go on.
EffectKindResult ApplyEffectParamKind(CEffectSrcParam& src, const CEffectSrcManager& manager, uint32_t nKind,
                                      uint8_t* pRecord, uint32_t nLength) {
  if (nKind < 1 || nKind > 120) return R::Skipped;
  const CParamRecord r(pRecord, nLength);
  const R base = ApplyBase(src, manager, nKind, r);
  if (base != R::Skipped) return base;
  if (auto* p = dynamic_cast<CEffectSrcParam_Sprite*>(&src)) return ApplySprite(*p, nKind, r);
  if (auto* p = dynamic_cast<CEffectSrcParam_Circle*>(&src)) return ApplyCircle(*p, nKind, r);
  if (auto* p = dynamic_cast<CEffectSrcParam_Poly*>(&src)) return ApplyPoly(*p, nKind, r);
  if (auto* p = dynamic_cast<CEffectSrcParam_Particle*>(&src)) return ApplyParticle(*p, manager, nKind, r);
  if (auto* p = dynamic_cast<CEffectSrcParam_System*>(&src)) return ApplySystem(*p, nKind, r);
  if (auto* p = dynamic_cast<CEffectSrcParam_SprAnim*>(&src)) return ApplySprAnim(*p, manager, nKind, r);
  return R::Skipped;
}
