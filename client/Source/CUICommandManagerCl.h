// Carries out the game server's UI command answer (103) to a request of the
// UI request sender: an answer newer than the last one, and not refused,
// changes the own character's items, money, shortcuts, skill deck and
// recipes record by record, then shows the system line its result code
// selects.
#pragma once

#include <cstddef>
#include <cstdint>

class CUIRequestCl;

class CUICommandManagerCl {
 public:
  static void Run(CUIRequestCl& sender, const uint8_t* pMsg, size_t uSize);
  // The system line of a result code: chat type, colour id and message
  // number; false for codes that show nothing.
  static bool GetResultLine(uint16_t ushCode, int& nChatType, uint32_t& dwColorId, uint32_t& dwMessage);
};
