// What the benchmarks that run the whole client share: the process's resident
// memory and the client closed without its question.
#pragma once

#include "CZorvAppCl.h"

#include <unistd.h>

#include <fstream>

inline double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

inline void CloseClient(CZorvAppCl& app) {
  app.m_bConfirmClose = 0;
  PostMessageA(app.m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
  app.Run();
}
