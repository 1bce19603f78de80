// The desktop of the game: the root window over the whole screen. Mouse
// buttons and the wheel over empty screen are left to the field; it shows
// the game's own cursor and takes the choices of the UI manager's popup
// menus and the answers of its boxes.
#pragma once

#include "CGWScreen.h"

class CGWDesktop : public CGWScreen {
 public:
  int OnButtonDown(uint32_t, uint32_t, int, int) override { return GW_RESULT_UNHANDLED; }
  int OnMouseWheel(uint32_t, int, int, int) override { return GW_RESULT_UNHANDLED; }
  // The game context's current cursor.
  int OnSetCursor(int hit) override;
  // 6: player-menu and pick-menu choices; 85: the answers of boxes 35, 53,
  // 54, 73 and 77.
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnContextMenu(uint32_t, int, int) override { return GW_RESULT_HANDLED; }

 private:
  int OnBoxAnswer(uint32_t dwBox, uint32_t dwResult, CGWBase* pBox);
};
