// The sound set-up's link to the engine's sound front: sets the front up on
// the main window and hands its managers the program's tables, converted to
// the engine's records. The converted tables live for the whole run, as the
// managers keep them by reference.
#pragma once

#include "CSoundFrontLink.h"

namespace qvk {
class CNGameSound2;
}

class CSoundFrontCl : public CSoundFrontLink {
 public:
  explicit CSoundFrontCl(qvk::CNGameSound2* pFront) : m_pFront(pFront) {}

  bool SetupFront(HWND hWnd, uint32_t nSlots) override;
  bool HasSeManager() const override;
  bool HasBgmManager() const override;
  bool SetSeDefaultFolder(const char* pszFolder) override;
  void RegisterSeTable(int nTable, uint32_t nRows, const t_SeTableRow* pRows, const char* pszFolder) override;
  bool SetBgmFolder(const char* pszPath) override;
  int RegisterBgmList(uint32_t nRows, const t_BgmListRow* pRows) override;

 private:
  qvk::CNGameSound2* m_pFront;
};
