/*
 * Gets an element's images and first colours at its start and moves them on at each visible step.
 * The bank mode of the source manager decides whether an image is an index into the effect's bank
 * or an image object of its own, and loading and stepping both branch on it. A step takes the
 * keyed image first, then the colours, then the texture offset, and last the linked character or
 * animation. The parameter and its image keys hold counted references, so an exchange has to add
 * the new one and release the old one.
 */
#include "EffectElementResources.h"

#include "CEffectFactory.h"
#include "CEffectObj.h"
#include "CEffectSrcManager.h"
#include "CEffectSystemCl.h"
#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "EffectElementCommon.h"
#include "EffectElementLinks.h"
#include "EffectRender.h"
#include "EffectTrack.h"

#include <ZivA_CNImage.h>
#include <ZivA_CNImageMap.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

constexpr uint32_t kLoadFlag = 0x1000;
constexpr uint32_t kImageKeysRepeat = 0x100;
constexpr uint32_t kColor1KeepsAlpha = 0x400000;

// The client system with its factory and source manager; null otherwise.
CEffectSystemCl* ClientSystem(const CEffectObj& obj, const CEffectSrcManager** ppSources) {
  auto* pSystem = dynamic_cast<CEffectSystemCl*>(obj.m_pSystem);
  const CEffectFactory* pFactory = pSystem != nullptr ? pSystem->GetFactory() : nullptr;
  *ppSources = pFactory != nullptr ? pFactory->GetSrcManager() : nullptr;
  // A source manager can only have come from a non-null system, so this one test covers the
  // system, the factory and the manager.
  return *ppSources != nullptr ? pSystem : nullptr;
}

std::string BankName(const CEffectSrcManager& sources, uint32_t uEffectId) {
  char name[32];
  // Ten digits fit the largest 32-bit id, so the name is 16 characters at most and the buffer
  // cannot cut it: id 42 gives ef0000000042.bnd.
  std::snprintf(name, sizeof(name), "ef%010u.bnd", uEffectId);
  return sources.m_strBasePath2 + name;
}

void OpenBank(CEffectSystemCl& system, const CEffectSrcManager& sources, const CEffectObj& obj,
              CEffectParam& p) {
  // A bank already held is kept, which lets the main image and the image keys share one handle.
  if (p.m_hBank != nullptr || system.m_pBankMap == nullptr) return;
  system.m_pBankMap->Open(&p.m_hBank, BankName(sources, obj.m_uEffectId).c_str(),
                          (p.m_dwImageFlags & kLoadFlag) != 0, false, true, true);
}

// The index of the name in the bank; the bank is held when it has it.
int32_t FindInBank(CEffectSystemCl& system, CImageBankHandle* hBank, const std::string& name) {
  if (hBank == nullptr) return -1;
  const int32_t nIndex = hBank->FindImage(name.c_str());
  if (nIndex >= 0) system.HoldImageBank(hBank);
  return nIndex;
}

qvk::CNImage* LoadImage(CEffectSystemCl& system, const CEffectParam& p, const std::string& name) {
  if (system.m_pImageMap == nullptr) return nullptr;
  return system.m_pImageMap->GetImage(name.c_str(), nullptr, (p.m_dwImageFlags & kLoadFlag) != 0, true);
}

void LoadMainImage(CEffectSystemCl& system, const CEffectSrcManager& sources, const CEffectObj& obj,
                   CEffectParam& p) {
  if (p.m_strImage.empty()) return;
  if (sources.m_nBankMode == 1) {
    // A held bank means that the index was looked up before, so it is left as it is.
    if (p.m_hBank != nullptr) return;
    OpenBank(system, sources, obj, p);
    p.m_nBankIndex = FindInBank(system, p.m_hBank, p.m_strImage);
    return;
  }
  if (p.m_hImage != nullptr) p.m_hImage->Release();
  p.m_hImage = LoadImage(system, p, p.m_strImage);
  system.HoldImage(p.m_hImage);
}

void LoadImageKeys(CEffectSystemCl& system, const CEffectSrcManager& sources, const CEffectObj& obj,
                   CEffectParam& p) {
  for (t_EffectImageKeyRt& key : p.ImageKeys()) {
    // A key without a name gets no image here and keeps the fields it has.
    if (key.m_strImage.empty()) continue;
    if (sources.m_nBankMode != 1) {
      if (key.m_hImage != nullptr) key.m_hImage->Release();
      key.m_hImage = LoadImage(system, p, key.m_strImage);
      if (key.m_hImage != nullptr) system.HoldImage(key.m_hImage);
      continue;
    }
    OpenBank(system, sources, obj, p);
    if (p.m_hBank == nullptr) {
      // The index is set to -1, the value FindInBank also gives when there is no bank.
      key.m_nBankIndex = -1;
      continue;
    }
    // Each key owns a reference of its own to the shared bank. A key that already points at it is
    // left out, as it would otherwise be counted twice for one pointer.
    if (key.m_hBank != p.m_hBank) {
      p.m_hBank->AddRef();
      if (key.m_hBank != nullptr) key.m_hBank->Release();
      key.m_hBank = p.m_hBank;
    }
    key.m_nBankIndex = FindInBank(system, p.m_hBank, key.m_strImage);
  }
}

// Channel c (0 alpha, 1 red, 2 green, 3 blue) of an ARGB word.
void SetChannel(uint32_t* pColor, int c, uint8_t byValue) {
  // Channel 0 is shifted by 24 bits and channel 3 by 0, so the order runs from the highest byte to
  // the lowest.
  const int shift = 24 - 8 * c;
  *pColor = (*pColor & ~(0xFFu << shift)) | (uint32_t{byValue} << shift);
}
uint8_t Channel(uint32_t dwColor, int c) {
  return static_cast<uint8_t>(dwColor >> (24 - 8 * c));
}

// The keyed colour tracks at t into the colour words (track i feeds
// channel i % 4).
void ApplyKeyedColorTracks(CEffectParam& p, int32_t t, bool bStart) {
  const std::vector<t_EffectKeyF>(&tracks)[8] = p.m_atrkColor;
  for (int i = 0; i < 8; ++i) {
    float fValue = 0.0f;
    const bool bRepeat = !bStart && p.Repeats(CEffectParam::ColorLoopBit(i));
    // A track that yields no value leaves its channel alone, and what the ramp made of it stays.
    if (!EvalTrack(tracks[i], t, bRepeat, &fValue)) continue;
    const uint8_t by = EffectColorChannel(fValue);
    const int c = i % 4;
    // Tracks 0 to 3 write colours 0 and 1, tracks 4 to 7 colours 2 and 3: track 5 sets the red of
    // colours 2 and 3.
    SetChannel(i < 4 ? &p.m_dwColor0 : &p.m_dwColor2, c, by);
    // Only track 0, the alpha of the first pair, can be held back by the flag; the other seven
    // tracks always reach both colours of their pair.
    if (i >= 4 || c != 0 || (p.m_dwFlags & kColor1KeepsAlpha) == 0)
      SetChannel(i < 4 ? &p.m_dwColor1 : &p.m_dwColor3, c, by);
  }
}

void ApplyColorTracks(CEffectParam& p, int32_t t, bool bStart) {
  if (p.HasColorKeys()) ApplyKeyedColorTracks(p, t, bStart);
}

// rates: red, green, blue, alpha.
void Ramp(uint32_t* pColor, const float (&rates)[4], int32_t n, bool bFadingIn) {
  // The rates come with alpha last while the channels have it first, hence the mapping.
  static constexpr int kChannelOfRate[4] = {1, 2, 3, 0};
  for (int r = 0; r < 4; ++r) {
    const int c = kChannelOfRate[r];
    const float fDelta = static_cast<float>(n) * rates[r];
    // The change of the whole step is cut toward zero, not that of each frame: 2 frames at a rate
    // of 1.75 make 3.5 and so 3, or -3 while fading in.
    const int32_t nDelta = static_cast<int32_t>(std::trunc(bFadingIn ? -fDelta : fDelta));
    SetChannel(pColor, c, EffectAddClampByte(Channel(*pColor, c), nDelta));
  }
}

bool AllZero(const float (&rates)[4]) {
  // Most elements ramp no colour: one test of the bits, the sign left out,
  // equal to four comparisons with 0.
  const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  return ((bits(rates[0]) | bits(rates[1]) | bits(rates[2]) | bits(rates[3])) << 1) == 0;
}

void StepColorRamp(CEffectParam& p, int32_t t, int32_t n) {
  const bool bFadingIn = t < p.m_nFadeIn;
  // The rates run backwards before m_nFadeIn, rest during the hold and run forwards after it. With
  // a fade-in of 10 and a hold of 20, ages 0 to 9 fade in, 10 to 29 change nothing and 30 starts
  // the fade-out. The sum is made in 64 bits so that a very long hold cannot overflow.
  if (!bFadingIn && int64_t{t} < int64_t{p.m_nFadeIn} + p.m_nHold) return;
  if (!AllZero(p.m_afColorRate01)) {
    Ramp(&p.m_dwColor0, p.m_afColorRate01, n, bFadingIn);
    if ((p.m_dwFlags & kColor1KeepsAlpha) == 0) Ramp(&p.m_dwColor1, p.m_afColorRate01, n, bFadingIn);
  }
  if (!AllZero(p.m_afColorRate23)) {
    Ramp(&p.m_dwColor2, p.m_afColorRate23, n, bFadingIn);
    Ramp(&p.m_dwColor3, p.m_afColorRate23, n, bFadingIn);
  }
}

void StepImageKeys(const CEffectObj& obj, CEffectParam& p, int32_t t) {
  if (!p.HasImageKeys()) return;
  const int32_t tf = FoldTrackTime(p.m_trkImage, t, (p.m_dwImageFlags & kImageKeysRepeat) != 0);
  const int32_t k = FindKeyAtFrame(p.m_trkImage, tf);
  // With no key for this time the current image and texture rectangle stay.
  if (k < 0) return;
  const t_EffectImageKeyRt& key = p.m_trkImage[static_cast<size_t>(k)];
  p.m_strImage = key.m_strImage;
  const CEffectSrcManager* pSources = nullptr;
  if (ClientSystem(obj, &pSources) != nullptr) {
    if (pSources->m_nBankMode == 1) {
      // The key's reference is added before the old one is released, because both may be the same
      // bank and the release could otherwise free it. The key keeps its own reference for later
      // steps.
      if (key.m_hBank != nullptr) key.m_hBank->AddRef();
      if (p.m_hBank != nullptr) p.m_hBank->Release();
      p.m_hBank = key.m_hBank;
      p.m_nBankIndex = key.m_nBankIndex;
    } else {
      // The same order as for banks: count the new image first, as it may be the one about to be
      // released.
      if (key.m_hImage != nullptr) ++key.m_hImage->m_nRefCount;
      if (p.m_hImage != nullptr) p.m_hImage->Release();
      p.m_hImage = key.m_hImage;
    }
  }
  // The rectangle follows the key even when there is no client system to take the image from.
  std::copy(std::begin(key.m_anRect), std::end(key.m_anRect), std::begin(p.m_rcTex));
}

}  // namespace

void LoadElementResources(CEffectObj* pObj) {
  CEffectParam* pParam = pObj->m_refParam.Get();
  const CEffectSrcManager* pSources = nullptr;
  CEffectSystemCl* pSystem = ClientSystem(*pObj, &pSources);
  if (pParam == nullptr || pSystem == nullptr) return;
  // The main image must come before the keys: in bank mode LoadImageKeys opens the bank into the
  // parameter, and LoadMainImage would then return early and leave its index unset.
  LoadMainImage(*pSystem, *pSources, *pObj, *pParam);
  LoadImageKeys(*pSystem, *pSources, *pObj, *pParam);
  ApplyColorTracks(*pParam, 0, true);
  LoadElementLinks(*pObj, *pSystem);
}

void StepElementResources(CEffectObj* pObj, float fStep) {
  CEffectParam* pParam = pObj->m_refParam.Get();
  if (pParam == nullptr || pObj->m_bVisible == 0) return;
  CEffectParam& p = *pParam;
  const int32_t n = EffectWholeFrames(fStep);
  const int32_t t = EffectStepAge(*pObj, fStep);
  StepImageKeys(*pObj, p, t);
  // The ramp changes the colour words in place and the keyed tracks write over it, so a channel
  // with a track value ends at that value and not at the ramped one.
  StepColorRamp(p, t, n);
  ApplyColorTracks(p, t, false);
  if (p.m_afTexScroll[0] != 0.0f || p.m_afTexScroll[1] != 0.0f) {
    // The offset grows by whole frames and is not wrapped here: 3 frames at 0.25 add 0.75.
    p.m_afTexOffset[0] += static_cast<float>(n) * p.m_afTexScroll[0];
    p.m_afTexOffset[1] += static_cast<float>(n) * p.m_afTexScroll[1];
  }
  StepElementLinks(*pObj, t, n);
}
