// A service locator holding only a file system on a folder (with its worker
// thread), set as the engine's interface for the life of a test; other
// services a test sets itself and clears before the end.
#pragma once

#include "Gam_CNFileSys.h"
#include "ZivA_CNGameInterfaceX.h"

class FileSysInterface : public qvk::CNGameInterfaceX {
 public:
  explicit FileSysInterface(const char* pszRoot) {
    m_pFileSys = new qvk::CNFileSys(0.6f, 0xC00000, 0x100000, 256, 180);
    m_pFileSys->Create({}, pszRoot, nullptr);
    qvk::g_pNGameInterface = this;
  }
  ~FileSysInterface() override {
    Release();
    qvk::g_pNGameInterface = nullptr;
  }
  bool Create(qvk::CNBaseAppWnd*) override { return true; }
  void Release() override {
    if (m_pFileSys == nullptr) return;
    m_pFileSys->Destroy();
    delete m_pFileSys;
    m_pFileSys = nullptr;
  }
};
