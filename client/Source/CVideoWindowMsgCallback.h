// One movie on the screen: the holder of the engine's movie player and of
// the child window (CVideoWnd) that covers the main window's client area and
// owns the pictures. While it plays the display cannot change and the
// graphics stays in dialog-box mode, and the game sound is silent (its
// switches come back as they were). The holder sits in the game
// interface's message router to follow the main window's size.
#pragma once

#include <Win_CWinMsgRouter.h>

#include <cstdint>
#include <string>

class CGameSoundCl;
class CVideoWnd;
namespace qvk {
class CNDsWmvPlayer;
}

class CVideoWindowMsgCallback : public qvk::CNWinMsgCallback {
 public:
  // The player's notice to the video window.
  static constexpr UINT kNotifyMsg = WM_USER + 3;

  // The game sound to silence while the movie plays; may be null.
  explicit CVideoWindowMsgCallback(CGameSoundCl* pGameSound = nullptr) : m_pGameSound(pGameSound) {}
  ~CVideoWindowMsgCallback() override { Stop(); }
  CVideoWindowMsgCallback(const CVideoWindowMsgCallback&) = delete;
  CVideoWindowMsgCallback& operator=(const CVideoWindowMsgCallback&) = delete;

  // Makes the player, switches the game sound's music, effects and voices
  // off, takes the display lock and dialog-box mode, and opens
  // the video window, whose creation opens and runs the movie (volume on
  // the engine's 0-10 scale). False when a player exists already or the
  // window cannot be made.
  bool Start(const char* pszPath, float fVolume);
  // The movie still runs.
  bool IsPlaying() const;
  // Stops and deletes the player, destroys the window, gives the display
  // lock and dialog-box mode back and the sound switches their saved
  // values; the holder can start again.
  void Stop();
  // The main window's WM_SIZE resizes the video window; never consumes.
  UINT OnWinMsg(qvk::CNWinMsgRouter* pRouter, HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                LRESULT* pResult) override;

  // The video window's share: open and run once, on its creation or the
  // player's notice.
  void OpenAndRun();
  // The video window is going: the player goes with it.
  void OnVideoWndDestroy();
  // The video window's size changed: the picture follows.
  void FitVideo();

  bool HasFailed() const { return m_bFailed; }
  bool HasOpened() const { return m_bOpened; }
  qvk::CNDsWmvPlayer* GetPlayer() const { return m_pPlayer; }
  CVideoWnd* GetVideoWnd() const { return m_pVideoWnd; }

 private:
  void DeletePlayer();
  void SilenceGameSound();
  void RestoreGameSound();

  CVideoWnd* m_pVideoWnd = nullptr;
  qvk::CNDsWmvPlayer* m_pPlayer = nullptr;
  bool m_bFailed = false;
  bool m_bOpened = false;
  bool m_bFitVideo = true;
  CGameSoundCl* m_pGameSound = nullptr;
  bool m_bSoundSaved = false;
  bool m_bSavedBgm = false;
  bool m_bSavedSe = false;
  bool m_bSavedVoice1 = false;
  bool m_bSavedVoice2 = false;
  bool m_bDisplayLocked = false;
  bool m_bDialogMode = false;
  std::string m_strFile;
  float m_fVolume = 10.0f;
};
