// The checker's entry: dialog 113 from the program's own resources.
#include "Checker.h"
#include "CheckerResources.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  CheckerInstance = instance;
  layer::RegisterResources(instance, &CheckerResources());
  DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_CHECKER), nullptr, CheckerDlgProc, 0);
  return 0;
}
