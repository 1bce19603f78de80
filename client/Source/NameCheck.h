// The check every name entry runs before a name is sent: not empty, no
// control characters or spaces, and within the length limits of narrow
// (U+0000 to U+00FF) and wide (every other unit) characters.
#pragma once

enum : int {
  kNameOk = 0,
  kNameEmpty = -2,
  kNameTooShort = -3,
  kNameControl = -4,
  kNameSpace = -5,
  kNameIdeographicSpace = -6,
  kNameTooLong = -7,
  kNameMixed = -8,
};

// One of the codes above; a failed minimum is reported before an exceeded
// maximum.
int CheckNameText(const char16_t* pszName, int nMinNarrow, int nMinWide, int nMaxNarrow, int nMaxWide,
                  bool bMixAllowed);
