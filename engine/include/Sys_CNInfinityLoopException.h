// Ends a loop that runs too long: the loop's owner keeps a counter from 0 and
// checks it once per pass; at the limit the check throws.
#pragma once

#include <cstdint>

// Thrown by value; names the guarded loop.
struct CNInfinityLoopException {
  const char* m_pszFile;
  int m_nLine;
};

// Adds 1 to the counter; throws CNInfinityLoopException{file, line} when it
// reaches the limit.
void CheckInfinityLoop(int32_t& nCount, int nLimit, const char* pszFile, int nLine);
