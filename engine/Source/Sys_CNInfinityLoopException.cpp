/*
 * Counts passes by reference: from 0, limit 3 throws on the third call.
 */
#include "Sys_CNInfinityLoopException.h"

void CheckInfinityLoop(int32_t& nCount, int nLimit, const char* pszFile, int nLine) {
  if (++nCount >= nLimit) throw CNInfinityLoopException{pszFile, nLine};
}
