#include "CEffectParam.h"

#include "CEffectSrcParam.h"
#include "CImageBankHandle.h"

#include <ZivA_CNImage.h>

#include <algorithm>
#include <iterator>

namespace {

// A long life over short image keys would repeat them without bound.
constexpr size_t kMaxImageKeys = 65536;

void ReleaseImages(CImageBankHandle*& hBank, qvk::CNImage*& hImage) {
  if (hBank != nullptr) hBank->Release();
  if (hImage != nullptr) hImage->Release();
  hBank = nullptr;
  hImage = nullptr;
}

t_EffectImageKeyRt RunTimeKey(const t_EffectKeyImage& key, int32_t nFrame) {
  t_EffectImageKeyRt out;
  out.m_nFrame = nFrame;
  out.m_strImage = key.m_strImage;
  std::copy(std::begin(key.m_anRect), std::end(key.m_anRect), out.m_anRect);
  return out;
}

}  // namespace

CEffectParam::~CEffectParam() {
  ReleaseImages(m_hBank, m_hImage);
  for (t_EffectImageKeyRt& key : m_trkImage) ReleaseImages(key.m_hBank, key.m_hImage);
}

void CEffectParam::Setup(const CEffectSrcParam& s) {
  m_nType = s.m_nType;
  m_nLife = s.m_nLife;
  m_vPos = m_vPos0 = s.m_vPos;
  m_vVel = s.m_vVel;
  m_vAccel = s.m_vAccel;
  m_vRot = m_vRot0 = s.m_vRot;
  m_vRotVel = s.m_vRotVel;
  m_vRotAccel = s.m_vRotAccel;
  m_vScale = s.m_vScale;
  m_vScaleVel = s.m_vScaleVel;
  m_vScaleAccel = s.m_vScaleAccel;
  std::copy(std::begin(s.m_afColorRate01), std::end(s.m_afColorRate01), m_afColorRate01);
  std::copy(std::begin(s.m_afColorRate23), std::end(s.m_afColorRate23), m_afColorRate23);
  std::copy(std::begin(s.m_rcTex), std::end(s.m_rcTex), m_rcTex);
  m_dwFlags = s.m_dwFlags;
  m_dwImageFlags = s.m_dwImageFlags;
  m_dwTrackLoop = s.m_dwTrackLoop;
  m_nFollowMode = s.m_nFollowMode;
  m_nDelay = s.m_nDelay;
  m_strImage = s.m_strImage;
  m_nBlend = s.m_nBlend;
  m_nDrawPriority = s.m_nDrawPriority;
  m_nFadeIn = s.m_nFadeIn;
  m_nHold = s.m_nHold;
  m_nPassEffectId = s.m_nPassEffectId;
  m_nGroundEffectId = s.m_nGroundEffectId;
  m_vecStartEffectIds.insert(m_vecStartEffectIds.end(), s.m_vecStartEffectIds.begin(),
                             s.m_vecStartEffectIds.end());
  m_dwColor0 = s.m_dwColor0;
  m_dwColor1 = s.m_dwColor1;
  m_dwColor2 = s.m_dwColor2;
  m_dwColor3 = s.m_dwColor3;
  std::copy(std::begin(s.m_afTexScroll), std::end(s.m_afTexScroll), m_afTexScroll);
  SetupImageTrack(s);
  for (int i = 0; i < 8; ++i) m_atrkColor[i] = s.m_alstColorKeys[i];
  m_trkSound = s.m_lstSoundKeys;
  for (t_EffectKeySound& key : m_trkSound) key.m_nState = 0;
  m_trkPos = s.m_lstPosKeys;
  m_trkScale = s.m_lstScaleKeys;
  m_vBounce = s.m_vBounce;
  m_nHitValue = s.m_nHitValue;
  std::copy(std::begin(s.m_avRandMin), std::end(s.m_avRandMin), m_avRandMin);
  std::copy(std::begin(s.m_avRandMax), std::end(s.m_avRandMax), m_avRandMax);
}

void CEffectParam::SetupImageTrack(const CEffectSrcParam& s) {
  for (const t_EffectKeyImage& key : s.m_lstImageKeys) m_trkImage.push_back(RunTimeKey(key, key.m_nFrame));
  if (m_trkImage.empty() || (m_dwImageFlags & 0x100) == 0) return;
  // Repeated walks over the keys until the life is reached; a track that
  // ends at frame 0 would never advance, so it is not repeated.
  int64_t off = m_trkImage.back().m_nFrame;
  if (off <= 0) return;
  for (;;) {
    for (const t_EffectKeyImage& key : s.m_lstImageKeys) {
      if (int64_t{key.m_nFrame} + off >= m_nLife || m_trkImage.size() >= kMaxImageKeys) return;
      if (key.m_nFrame != 0) m_trkImage.push_back(RunTimeKey(key, static_cast<int32_t>(key.m_nFrame + off)));
    }
    const int64_t next = m_trkImage.back().m_nFrame;
    if (next <= off) return;  // keys that do not advance the track
    off = next;
  }
}
