// Message balloons of the characters by id: short notices above a
// character, drawn by the field's draw task.
#pragma once

#include "CMsgBalloonChara.h"
#include "TBalloonManager.h"

class CMsgBalloonManager : public TBalloonManager<CMsgBalloonChara> {
 public:
  // Appends the notice to the holder and puts the holder on top; nothing for
  // a null holder.
  void AddMessage(CMsgBalloonChara* pHolder, uint32_t dwFontId, const char16_t* const (&apszText)[3],
                  const uint32_t (&adwColor)[3], int32_t iCountdown, bool bAutoClose);
};
