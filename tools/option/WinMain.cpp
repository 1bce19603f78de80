// The options tool's entry.
#include "OptionTool.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  return OptionWinMain(instance);
}
