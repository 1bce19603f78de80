// Speech balloons of the characters by id, with the frame images they are
// drawn with (loaded when the manager is made).
#pragma once

#include "CBalloonImageManager.h"
#include "CSpeechBalloonChara.h"
#include "TBalloonManager.h"

class CSpeechBalloonManager : public TBalloonManager<CSpeechBalloonChara> {
 public:
  CSpeechBalloonManager() { m_Images.Init(); }
  ~CSpeechBalloonManager() { Clear(); }

  // Appends the message to the holder and puts the holder on top; nothing
  // for a null holder.
  void AddMessage(CSpeechBalloonChara* pHolder, uint32_t dwFontId, const char16_t* pszText, bool bAutoClose,
                  bool bPageSign);
  // Removes every page-sign message; holders left empty leave the draw
  // order (they stay known). How many messages went.
  int ClosePageBalloons();

  CBalloonImageManager& GetImages() { return m_Images; }

 private:
  CBalloonImageManager m_Images;
};
