// One NG-word list and the search for its words in a text. List file: 2
// bytes not read, the SHA-1 of the deciphered data at 2, then from 22 on the
// data enciphered with Blowfish in whole 8-byte blocks; the data is a run of
// entries {u16 length in units, that many scrambled UTF-16 units}. Words are
// kept scrambled; texts are searched in scrambled form too.
#pragma once

#include "CTextScramble.h"

#include <string>
#include <vector>

class CWordFilter : public CTextScramble {
 public:
  static constexpr uint32_t kDigestAt = 2;
  static constexpr uint32_t kDataAt = 22;
  // The unit that marks replaced units while filtering.
  static constexpr char16_t kMarker = 0x0001;

  explicit CWordFilter(char16_t chReplace) : m_chReplace(chReplace) {}

  // Appends the words of a list file (path and key non-empty): 0 loaded, -1
  // bad arguments or a file that cannot be opened, -4 a digest that does not
  // match (also a file too short to hold one; the list is unchanged).
  int Load(const char* pszPath, const char* pszKey);
  // The scrambled text with every occurrence of a word replaced unit by unit
  // with the replacement character (scrambled) into out: the number of
  // occurrences replaced; -1 for a null text (out unchanged).
  int Filter(std::u16string& out, const char16_t* pszScrambled);
  // The words as kept: scrambled.
  const std::vector<std::u16string>& GetWords() const { return m_vecWords; }

 private:
  // The first occurrence of the first word found; false when none is.
  bool FindFirstWord(size_t* pAt, size_t* pLength) const;

  char16_t m_chReplace;
  std::vector<std::u16string> m_vecWords;
  CTextScramble m_Scramble;
  std::vector<char16_t> m_vecWork;
};
