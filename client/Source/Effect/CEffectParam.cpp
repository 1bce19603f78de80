/*
 * Turns a source parameter into one element's own changeable values. Setup copies the plain values
 * first, because the image track built after them depends on the life and the image flags; the
 * image handles of its keys start null for a loader to fill. Each handle held counts one use,
 * given back in the destructor, while RecordStep exchanges the reference a ring record holds.
 */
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
  for (t_EffectImageKeyRt& key : ImageKeys()) ReleaseImages(key.m_hBank, key.m_hImage);
}

void CEffectParam::Setup(const CEffectSrcParam& s) {
  static_cast<t_EffectElementValues&>(*this) = s;
  // Assigned in place: reference members such as m_strImage are bound into this record, so it must
  // not be replaced by another.
  static_cast<t_EffectElementStartValues&>(*m_pCold) = s;
  m_vPos0 = m_vPos;
  m_vRot0 = m_vRot;
  SetupImageTrack(s);
  for (int i = 0; i < 8; ++i) SetColorTrack(i, s.m_alstColorKeys[i]);
  m_trkSound = s.m_lstSoundKeys;
  for (t_EffectKeySound& key : m_trkSound) key.m_nState = 0;
  m_trkPos = s.m_lstPosKeys;
  m_trkScale = s.m_lstScaleKeys;
}

void CEffectParam::SetColorTrack(int i, std::vector<t_EffectKeyF> keys) {
  m_pCold->m_atrkColor[i] = std::move(keys);
  // Checked over all eight tracks, since emptying one says nothing about the others.
  m_bColorKeys = std::any_of(std::begin(m_atrkColor), std::end(m_atrkColor),
                             [](const std::vector<t_EffectKeyF>& track) { return !track.empty(); });
}

void CEffectParam::SetupImageTrack(const CEffectSrcParam& s) {
  std::vector<t_EffectImageKeyRt>& track = m_pCold->m_trkImage;
  for (const t_EffectKeyImage& key : s.m_lstImageKeys) track.push_back(RunTimeKey(key, key.m_nFrame));
  m_bImageKeys = !track.empty();
  if (track.empty() || (m_dwImageFlags & 0x100) == 0) return;
  // Repeated walks over the keys until the life is reached; a track that
  // ends at frame 0 would never advance, so it is not repeated.
  int64_t off = track.back().m_nFrame;
  if (off <= 0) return;
  for (;;) {
    for (const t_EffectKeyImage& key : s.m_lstImageKeys) {
      // Keys at 0, 5 and 10 with a life of 25: the first walk adds 15 and 20, the second stops at
      // 25, leaving 0, 5, 10, 15, 20. A key at frame 0 is not repeated, as it would land on the
      // last key of the walk before.
      if (int64_t{key.m_nFrame} + off >= m_nLife || track.size() >= kMaxImageKeys) return;
      if (key.m_nFrame != 0) track.push_back(RunTimeKey(key, static_cast<int32_t>(key.m_nFrame + off)));
    }
    const int64_t next = track.back().m_nFrame;
    if (next <= off) return;  // keys that do not advance the track
    off = next;
  }
}

void CEffectParam::RecordStep(t_EffectStepRecord* pRecord) const {
  t_EffectStepRecord& r = *pRecord;
  r.m_vPos = m_vPos;
  r.m_vRot = m_vRot;
  r.m_vScale = m_vScale;
  std::copy(std::begin(m_rcTex), std::end(m_rcTex), std::begin(r.m_rcTex));
  // An unchanged image needs no new count; a new one is counted before the old one is released.
  if (r.m_hImage != m_hImage) {
    if (m_hImage != nullptr) ++m_hImage->m_nRefCount;
    if (r.m_hImage != nullptr) r.m_hImage->Release();
    r.m_hImage = m_hImage;
  }
  r.m_dwColor0 = m_dwColor0;
  r.m_dwColor1 = m_dwColor1;
  r.m_dwColor2 = m_dwColor2;
  r.m_dwColor3 = m_dwColor3;
}
