// The one object through which the game reaches sound: it owns the
// DirectSound base, the sound-effect manager and the music manager, updates
// music before effects once a frame, and forwards the common music requests.
// A machine without sound hardware still gets all three; the effects then
// stay silent and the music plays on its own. Main thread only.
#pragma once

#include <win32.h>

#include <cstdint>
#include <string>

class CBaseSound;

namespace qvk {

class CNSeManager2;
class CNDsBgmManager;

class CNGameSound2 {
 public:
  static constexpr int NSOUND_CHANNELS = 2;
  static constexpr int NSOUND_RATE = 44100;
  static constexpr int NSOUND_BITS = 16;
  static constexpr int NSOUND_CACHE_ENTRIES = 16;
  static constexpr uint32_t NSOUND_CACHE_BYTES = 0x200000;

  CNGameSound2() = default;
  virtual ~CNGameSound2();
  CNGameSound2(const CNGameSound2&) = delete;
  CNGameSound2& operator=(const CNGameSound2&) = delete;

  // Makes the three objects whether or not a sound device exists; true.
  bool Create(HINSTANCE hInstance, HWND hWnd, int nMaxSE, int nDevice);
  // Music first, then effects.
  void UpdateFrame();
  // Stops music and effects before the device goes, then deletes all three.
  void Term();
  // The track number, or -1.
  int32_t PlayBgm(int32_t nNumber, bool bFadeIn);
  int32_t PlayBgmByName(const char* pszName, bool bFadeIn);
  bool FadeOutAllBgm();
  bool StopAllBgm();

  HINSTANCE m_hInstance = nullptr;
  HWND m_hWnd = nullptr;
  int m_nMaxSE = 0;
  int m_nDevice = 0;
  std::string m_strDeviceDescription;
  CBaseSound* m_pBaseSound = nullptr;
  CNSeManager2* m_pSeManager = nullptr;
  CNDsBgmManager* m_pBgmManager = nullptr;
};

}  // namespace qvk
