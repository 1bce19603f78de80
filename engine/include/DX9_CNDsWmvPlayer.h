// Plays one movie file through a DirectShow graph whose video window is a
// child of the caller's window: open, attach, fit, run, poll until the end,
// then stop, close and destroy. Main thread only.
#pragma once

#include <dshow.h>
#include <win32.h>

namespace qvk {

class CNDsWmvPlayer {
 public:
  CNDsWmvPlayer() = default;
  // A player still playing is silenced, stopped and released (an assertion).
  virtual ~CNDsWmvPlayer();
  CNDsWmvPlayer(const CNDsWmvPlayer&) = delete;
  CNDsWmvPlayer& operator=(const CNDsWmvPlayer&) = delete;

  // The path in the ANSI code page (at most 259 characters); the renderer
  // by friendly name, or the default one for null or empty.
  bool Open(const char* pszPath, const char* pszRenderer);
  bool Open(const char16_t* pszPath, const char* pszRenderer);
  // Makes the video window a child of the window; a handle that is not a
  // window detaches it (true).
  bool SetOwnerWindow(HWND hWnd);
  // Centres the video in the owner's client area, at its own size when it
  // fits and stretch is off, else scaled to fit with its aspect kept.
  bool FitToOwner(bool bStretch);
  bool Run();
  void Stop();
  // Running and not yet at its end.
  bool IsPlaying();
  void HideCursor();
  // 0..10; true also for a movie without sound.
  bool SetVolume(float fVolume);
  void DetachWindow();
  void Close();
  void Release();

  IVideoWindow* m_pVideoWindow = nullptr;

 private:
  HRESULT SetRenderer(const char* pszRenderer);

  IGraphBuilder* m_pGraph = nullptr;
  IMediaControl* m_pControl = nullptr;
  IMediaEvent* m_pEvent = nullptr;
  IBasicAudio* m_pAudio = nullptr;
  IMediaSeeking* m_pSeeking = nullptr;
  IBaseFilter* m_pRenderFilter = nullptr;
  IBasicVideo* m_pBasicVideo = nullptr;
  HWND m_hOwner = nullptr;
  RECT m_rcOwner{};
};

}  // namespace qvk
