/*
 * Forwards a notice to its holder and then raises that holder through PutOnTop, which comes from
 * the base template.
 */
#include "CMsgBalloonManager.h"

void CMsgBalloonManager::AddMessage(CMsgBalloonChara* pHolder, uint32_t dwFontId,
                                    const char16_t* const (&apszText)[3], const uint32_t (&adwColor)[3],
                                    int32_t iCountdown, bool bAutoClose) {
  if (pHolder == nullptr) return;
  pHolder->AddMessage(dwFontId, apszText, adwColor, iCountdown, bAutoClose);
  PutOnTop(pHolder);
}
