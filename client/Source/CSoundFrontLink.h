// What the sound set-up needs of the engine's sound front: its set-up with
// the main window and the number of sound-effect slots, its sound-effect
// manager (default folder, tables of 160-byte rows) and its music manager
// (folder, list of 280-byte rows). The sound front answers it; the tables
// are kept by reference and must outlive the front.
#pragma once

#include "SndTables.h"

#include <win32.h>

#include <cstdint>

class CSoundFrontLink {
 public:
  virtual ~CSoundFrontLink() = default;

  // Sets the front up (44,100 Hz, 16 bits, stereo; at most 64 slots); false
  // when it cannot be.
  virtual bool SetupFront(HWND hWnd, uint32_t nSlots) = 0;
  virtual bool HasSeManager() const = 0;
  virtual bool HasBgmManager() const = 0;
  // The folder of tables registered without one; true.
  virtual bool SetSeDefaultFolder(const char* pszFolder) = 0;
  // Replaces the table of the number; null folder: the default folder.
  virtual void RegisterSeTable(int nTable, uint32_t nRows, const t_SeTableRow* pRows,
                               const char* pszFolder) = 0;
  virtual bool SetBgmFolder(const char* pszPath) = 0;
  // Replaces the list; the number of rows taken.
  virtual int RegisterBgmList(uint32_t nRows, const t_BgmListRow* pRows) = 0;
};
