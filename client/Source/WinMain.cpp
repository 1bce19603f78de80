// The program's entry: start-up, the message loop, and the clean-up.
#include "CZorvAppCl.h"

namespace {
CZorvAppCl s_theApp;
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow) {
  if (!s_theApp.InitInstance(hInstance, nCmdShow, lpCmdLine)) {
    s_theApp.ExitInstance();
    return -1;
  }
  return s_theApp.Run();
}
