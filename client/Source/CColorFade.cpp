/*
 * Moves a colour toward a target by an equal amount each frame, holding the channels as floats so
 * that fractions of a step add up. Start derives the per-frame step, Step adds it and repacks, and
 * the last Step ends the fade. Split and Pack convert between the packed word and the channels.
 */
#include "CColorFade.h"

namespace {
enum { kRed, kGreen, kBlue, kAlpha };

uint32_t Byte(float channel) {
  // Truncates, so 127.5 packs as 127; going through int32_t keeps a channel slightly below 0
  // defined.
  return static_cast<uint32_t>(static_cast<int32_t>(channel)) & 0xFF;
}
}  // namespace

CColorFade::Channels CColorFade::Split(uint32_t dwColour) {
  return {static_cast<float>(dwColour >> 16 & 0xFF), static_cast<float>(dwColour >> 8 & 0xFF),
          static_cast<float>(dwColour & 0xFF), static_cast<float>(dwColour >> 24)};
}

void CColorFade::Reset(uint32_t dwColour) {
  m_Start = m_Target = m_Current = Split(dwColour);
  m_Delta = {};
  m_dwPacked = dwColour;
  m_bActive = false;
  m_nFrame = m_nFrames = 0;
}

void CColorFade::Start(uint32_t dwColour, int nFrames) {
  if (nFrames <= 0) {
    m_dwPacked = dwColour;
    m_bActive = false;
    m_nFrame = m_nFrames = 0;
    return;
  }
  m_Start = m_Current;
  m_Target = Split(dwColour);
  for (int i = 0; i < 4; ++i) m_Delta[i] = (m_Target[i] - m_Start[i]) / static_cast<float>(nFrames);
  m_nFrames = nFrames;
  m_nFrame = 0;
  m_bActive = true;
}

void CColorFade::Pack() {
  m_dwPacked = Byte(m_Current[kAlpha]) << 24 | Byte(m_Current[kRed]) << 16 | Byte(m_Current[kGreen]) << 8 |
               Byte(m_Current[kBlue]);
}

void CColorFade::Step() {
  if (!m_bActive) return;
  for (int i = 0; i < 4; ++i) m_Current[i] += m_Delta[i];
  Pack();
  if (++m_nFrame < m_nFrames) return;
  // Summed steps can end at 254.99, which would pack as 254; copying the target removes that
  // error.
  m_Current = m_Target;
  Pack();
  m_bActive = false;
  m_nFrame = m_nFrames = 0;
}
