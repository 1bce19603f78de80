/*
 * Counts a name's narrow and wide units in one pass and then judges the counts, so the first
 * forbidden unit decides before any length does.
 */
#include "NameCheck.h"

#include <algorithm>

namespace {

// The code of a count against its limits.
int CheckLength(int nCount, bool bMinMet, int nMax) {
  if (!bMinMet) return kNameTooShort;
  return nCount <= nMax ? kNameOk : kNameTooLong;
}

}  // namespace

int CheckNameText(const char16_t* pszName, int nMinNarrow, int nMinWide, int nMaxNarrow, int nMaxWide,
                  bool bMixAllowed) {
  if (!pszName || !*pszName) return kNameEmpty;
  int narrow = 0;
  int wide = 0;
  for (const char16_t* p = pszName; *p; ++p) {
    if (*p < u' ') return kNameControl;
    if (*p == u' ') return kNameSpace;
    if (*p == u'\u3000') return kNameIdeographicSpace;
    ++(*p <= 0xFF ? narrow : wide);
  }
  if (narrow == 0) return CheckLength(wide, wide >= nMinWide, nMaxWide);
  if (wide == 0) return CheckLength(narrow, narrow >= nMinNarrow, nMaxNarrow);
  if (!bMixAllowed) return kNameMixed;
  const int total = narrow + wide;
  // A mixed name meets the minimum by its total or by either width alone: with minimums 4 and 2,
  // one narrow and two wide units pass.
  const bool minMet = total >= std::max(nMinNarrow, nMinWide) || wide >= nMinWide || narrow >= nMinNarrow;
  return CheckLength(total, minMet, std::max(nMaxNarrow, nMaxWide));
}
