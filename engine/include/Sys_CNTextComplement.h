// Word completion for edit boxes: the game adds candidate words; each call on
// the same word gives the rest of the next candidate that begins with it, in
// word order, and once the bare word after a full round.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace qvk {

class CNTextComplement {
 public:
  // False for a null, empty or known word (a known word keeps its tag).
  bool AddWord(const char16_t* pwszWord, uint32_t uTag);
  // Writes the completion of the word before the caret (nCursor characters
  // into pwszText) to pwszDst; returns its length, 0 when there is none.
  int Complete(char16_t* pwszDst, int cchDstMax, const char16_t* pwszText, int nCursor);
  // Forgets the word being completed; the candidates stay.
  void Reset();
  // Removes every candidate and forgets the word.
  void Clear();

 private:
  // Tests candidates from m_nNext on, wrapping once; the completion length or
  // 0 when none matches.
  int FindNext(char16_t* pwszDst, int cchDstMax);

  std::map<std::u16string, uint32_t> m_mapWords;
  int m_nNext = 0;
  int m_nTried = 0;
  std::u16string m_strWord;
};

}  // namespace qvk
