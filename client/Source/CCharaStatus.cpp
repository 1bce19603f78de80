/*
 * Moves the 114-word status block between its wire form, the word array and the public fields.
 * Seven of the words are held twice, in the array and in a typed field, and both setters write
 * both copies. GetWord answers those seven from the fields, so a value assigned straight to a
 * public field is what readers get, even though the array still holds the older word.
 */
#include "CCharaStatus.h"

#include <Net_LeBytes.h>

#include <bit>

namespace {

// The words the named fields hold.
enum : size_t { kWordFirst = 0, kWordGaugeA = 2, kWordGaugeB = 3, kWordFlags = 4, kWordFlags2 = 5 };
enum : size_t { kWordGaugeAMax = 42, kWordGaugeBMax = 43 };

}  // namespace

void CCharaStatus::SetWord(size_t n, uint32_t dwValue) {
  if (n >= kWords) return;
  m_adwWords[n] = dwValue;
  switch (n) {
    case kWordFirst:
      m_dwWord0 = dwValue;
      break;
    case kWordGaugeA:
      m_nGaugeA = static_cast<int32_t>(dwValue);
      break;
    case kWordGaugeB:
      m_nGaugeB = static_cast<int32_t>(dwValue);
      break;
    case kWordFlags:
      m_dwFlags = dwValue;
      break;
    case kWordFlags2:
      m_dwFlags2 = dwValue;
      break;
    case kWordGaugeAMax:
      m_nGaugeAMax = static_cast<int32_t>(dwValue);
      break;
    case kWordGaugeBMax:
      m_nGaugeBMax = static_cast<int32_t>(dwValue);
      break;
    default:
      break;
  }
}

// No size is passed, so the caller must supply 456 readable bytes (114 words of 4). Word 42, for
// example, is read from byte 168.
void CCharaStatus::SetWords(const uint8_t* pWords) {
  for (size_t n = 0; n < kWords; ++n) m_adwWords[n] = qvk::NGetLE32(pWords + 4 * n);
  m_dwWord0 = m_adwWords[kWordFirst];
  m_nGaugeA = static_cast<int32_t>(m_adwWords[kWordGaugeA]);
  m_nGaugeB = static_cast<int32_t>(m_adwWords[kWordGaugeB]);
  m_dwFlags = m_adwWords[kWordFlags];
  m_dwFlags2 = m_adwWords[kWordFlags2];
  m_nGaugeAMax = static_cast<int32_t>(m_adwWords[kWordGaugeAMax]);
  m_nGaugeBMax = static_cast<int32_t>(m_adwWords[kWordGaugeBMax]);
}

uint32_t CCharaStatus::GetWord(size_t n) const {
  switch (n) {
    case kWordFirst:
      return m_dwWord0;
    case kWordGaugeA:
      return static_cast<uint32_t>(m_nGaugeA);
    case kWordGaugeB:
      return static_cast<uint32_t>(m_nGaugeB);
    case kWordFlags:
      return m_dwFlags;
    case kWordFlags2:
      return m_dwFlags2;
    case kWordGaugeAMax:
      return static_cast<uint32_t>(m_nGaugeAMax);
    case kWordGaugeBMax:
      return static_cast<uint32_t>(m_nGaugeBMax);
    default:
      return n < kWords ? m_adwWords[n] : 0;
  }
}

float CCharaStatus::GetFloatWord(size_t n) const {
  // Reinterprets the bits without converting the number: a word of 0x3F800000 gives 1.0f.
  return std::bit_cast<float>(GetWord(n));
}
