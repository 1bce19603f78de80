/*
 * Logs a spent walk once per owner; the flag is set even when no global log exists.
 */
#include "CSprWalkBudget.h"

#include <Sys_ExLogFile.h>

void CSprWalkBudget::Report(const char* pszWalk, const char* pszFile, bool* pLogged) const {
  if (!m_bSpent || *pLogged) return;
  *pLogged = true;
  if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog())
    pLog->Printf("Sprite animation %s: %s refused after %u parts", pszFile, pszWalk, kMaxParts);
}
