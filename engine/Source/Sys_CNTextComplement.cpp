/*
 * Completes the word in front of a caret from a set of stored words and writes only the missing
 * tail. Complete isolates the word and starts over when it differs from the remembered one;
 * FindNext then scans on from the entry after the last hit, so repeated calls step through the
 * matches. m_nNext is the position to test next, m_nTried the number of entries tested in the
 * current round.
 */
#include "Sys_CNTextComplement.h"

#include "Bas_GNStr.h"
#include "Sys_CustomAssert.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace qvk {

namespace {
constexpr size_t MAX_WORD = 256;
}

bool CNTextComplement::AddWord(const char16_t* pwszWord, uint32_t uTag) {
  if (!pwszWord || !*pwszWord) return false;
  return m_mapWords.emplace(pwszWord, uTag).second;
}

void CNTextComplement::Reset() {
  m_strWord.clear();
  m_nNext = 0;
  m_nTried = 0;
}

void CNTextComplement::Clear() {
  m_mapWords.clear();
  Reset();
}

int CNTextComplement::Complete(char16_t* pwszDst, int cchDstMax, const char16_t* pwszText, int nCursor) {
  NASSERT(pwszDst != 0);
  NASSERT(cchDstMax > 0);
  NASSERT(pwszText != 0);
  if (!pwszDst || cchDstMax <= 0 || !pwszText) return 0;
  pwszDst[0] = 0;
  if (nCursor < 1) return 0;

  // The caret never reaches past the text.
  const std::u16string_view text(pwszText);
  const size_t caret = std::min(static_cast<size_t>(nCursor), text.size());
  // The search starts at caret - 1, so a space right before the caret gives an empty word. In "ab
  // cd" with the caret at 4, the space at 2 makes start 3 and the word "c".
  const size_t space = text.rfind(u' ', caret == 0 ? 0 : caret - 1);
  const size_t start = (space == std::u16string_view::npos || space >= caret) ? 0 : space + 1;
  const std::u16string_view word = text.substr(start, caret - start);
  if (word.empty() || word.size() >= MAX_WORD) return 0;

  if (word != m_strWord) {
    m_strWord = word;
    m_nNext = 0;
    m_nTried = 0;
  }
  if (m_mapWords.empty()) return 0;
  const int count = static_cast<int>(m_mapWords.size());
  // After a full round one call returns 0 and restarts the count; m_nNext is kept, so the next
  // call goes on from there.
  if (m_nTried >= count) {
    m_nTried = 0;
    return 0;
  }
  if (m_nNext >= count) m_nNext = 0;
  return FindNext(pwszDst, cchDstMax);
}

int CNTextComplement::FindNext(char16_t* pwszDst, int cchDstMax) {
  const int count = static_cast<int>(m_mapWords.size());
  auto it = std::next(m_mapWords.begin(), m_nNext);
  for (int tested = 0; tested < count; ++tested) {
    if (it == m_mapWords.end()) {
      m_nNext = 0;
      it = m_mapWords.begin();
    }
    const std::u16string& candidate = it->first;
    ++it;
    ++m_nNext;
    ++m_nTried;
    if (NStrMatchPrefixIW(candidate.c_str(), m_strWord.c_str()) > 0) {
      NStrCopyW(pwszDst, candidate.c_str() + m_strWord.size(), static_cast<size_t>(cchDstMax));
      return static_cast<int>(std::char_traits<char16_t>::length(pwszDst));
    }
  }
  m_nNext = 0;
  return 0;
}

}  // namespace qvk
