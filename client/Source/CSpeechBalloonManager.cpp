/*
 * Adds messages to balloons, linking each holder to the shared images, and takes emptied holders
 * out of the draw order.
 */
#include "CSpeechBalloonManager.h"

void CSpeechBalloonManager::AddMessage(CSpeechBalloonChara* pHolder, uint32_t dwFontId,
                                       const char16_t* pszText, bool bAutoClose, bool bPageSign) {
  if (pHolder == nullptr) return;
  pHolder->SetImages(&m_Images);
  pHolder->AddMessage(dwFontId, pszText, bAutoClose, bPageSign);
  PutOnTop(pHolder);
}

int CSpeechBalloonManager::ClosePageBalloons() {
  int removed = 0;
  // Walks a copy, because TakeOutOfDrawOrder removes holders from the list during the loop.
  for (CSpeechBalloonChara* holder : std::vector<CSpeechBalloonChara*>(m_DrawOrder)) {
    removed += holder->RemovePageMessages();
    if (holder->GetMessages().empty()) TakeOutOfDrawOrder(holder);
  }
  return removed;
}
