// The start-up's sound set-up: sets the sound front up and hands it the
// sound-effect tables and the music list, once.
#pragma once

#include <cstdint>
#include <string>

#include <win32.h>

class CSoundFrontLink;

class CGameSndSrcData {
 public:
  virtual ~CGameSndSrcData() = default;

  // True at once when done already; otherwise sets the front up and
  // registers tables 0 and 4, the music list (folder: the file-system root
  // joined with "resource") and the voice tables 1 and 2; false at the first
  // step that fails (no front, no manager, a folder that does not fit).
  bool Setup(CSoundFrontLink* pFront, HWND hWnd, const char* pszRoot, uint32_t nSlots, uint32_t nValue);

  bool IsDone() const { return m_bDone; }

 private:
  bool CreateSoundFront(CSoundFrontLink* pFront, HWND hWnd, uint32_t nSlots, uint32_t nValue);
  bool RegisterSeTables(CSoundFrontLink* pFront);
  bool RegisterMusicList(CSoundFrontLink* pFront, const char* pszRoot);
  bool RegisterVoiceTables(CSoundFrontLink* pFront);

  bool m_bDone = false;
  uint32_t m_nSlots = 0;
  uint32_t m_nValue = 0;
};
