// Speech balloons of the characters by id. The balloon frames, the
// page-turn sign and the drawing belong to the field's draw tasks and are
// not built yet.
#pragma once

#include "CSpeechBalloonChara.h"
#include "TBalloonManager.h"

class CSpeechBalloonManager : public TBalloonManager<CSpeechBalloonChara> {
 public:
  // Appends the message to the holder and puts the holder on top; nothing
  // for a null holder.
  void AddMessage(CSpeechBalloonChara* pHolder, uint32_t dwFontId, const char16_t* pszText, bool bAutoClose,
                  bool bPageSign);
  // Removes every page-sign message; holders left empty leave the draw
  // order (they stay known). How many messages went.
  int ClosePageBalloons();
};
