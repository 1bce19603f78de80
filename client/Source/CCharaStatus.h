// A character's server status: the first word, the two gauges with their
// maxima, the two flag words, the look (character resource set) and the
// speed value, beside the whole status record of 114 words that the server
// sends for the own character. Field and battle actors of one character
// share it through a counted reference.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class CCharaStatus {
 public:
  static constexpr size_t kWords = 114;

  uint32_t m_dwWord0 = 0;
  int32_t m_nGaugeA = 0;
  int32_t m_nGaugeAMax = 0;
  int32_t m_nGaugeB = 0;
  int32_t m_nGaugeBMax = 0;
  uint32_t m_dwFlags = 0;
  uint32_t m_dwFlags2 = 0;
  uint32_t m_dwLookId = 0;
  // Percent added to the walking speed (see CActorCl::GetMoveSpeed).
  int32_t m_nSpeed = 0;

  // Takes the status record's 114 little-endian words: the fields above
  // take words 0, 2-5, 42 and 43, the block keeps every word.
  void SetWords(const uint8_t* pWords);
  // Sets word n (and its field); nothing outside the block.
  void SetWord(size_t n, uint32_t dwValue);
  // Word n (the fields above for their words); 0 outside the block.
  uint32_t GetWord(size_t n) const;
  // Word n as a 32-bit float.
  float GetFloatWord(size_t n) const;
  // The status parameter of a window's id, read from its word (CCharaStatusParams.cpp).
  float GetStatusParamById(int32_t nId) const;

 private:
  std::array<uint32_t, kWords> m_adwWords{};
};
