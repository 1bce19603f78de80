/*
 * Plays a movie through a DirectShow filter graph and places its picture inside a window of the
 * caller. Open builds the graph and collects the interfaces, SetOwnerWindow makes the video a
 * child of the given window, and FitToOwner then sizes and centres it there. Stop should come
 * before Close, because DetachWindow asserts that nothing is playing. Close and the destructor
 * both end in Release, which can run repeatedly because it leaves no pointers behind.
 */
#include "DX9_CNDsWmvPlayer.h"

#include "DX9_CNDsBgmPlayer.h"
#include "Dx8_NVolume.h"
#include "Sys_CustomAssert.h"

#include <objbase.h>

namespace qvk {
namespace {

template <class T>
bool QueryGraph(IGraphBuilder* pGraph, REFIID riid, T** pp) {
  return SUCCEEDED(pGraph->QueryInterface(riid, reinterpret_cast<void**>(pp)));
}

}  // namespace

CNDsWmvPlayer::~CNDsWmvPlayer() {
  if (IsPlaying()) {
    NASSERT(!"the movie is still playing");
    SetVolume(0.0f);
    Stop();
    DetachWindow();
    Release();
  }
  Release();
}

bool CNDsWmvPlayer::Open(const char* pszPath, const char* pszRenderer) {
  char16_t szPath[MAX_PATH] = {};
  if (pszPath == nullptr || MultiByteToWideChar(CP_ACP, 0, pszPath, -1, szPath, MAX_PATH - 1) <= 0)
    return false;
  return Open(szPath, pszRenderer);
}

bool CNDsWmvPlayer::Open(const char16_t* pszPath, const char* pszRenderer) {
  if (m_pGraph != nullptr) {
    NASSERT(m_pGraph == 0);
    if (m_pControl != nullptr) m_pControl->Stop();
  }
  Release();
  bool bOpen = SUCCEEDED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                          reinterpret_cast<void**>(&m_pGraph)));
  NASSERT(bOpen);
  bOpen = bOpen && QueryGraph(m_pGraph, IID_IMediaEvent, &m_pEvent);
  // Unlike in the sound player, an empty name also selects the default device. A named renderer
  // goes in before RenderFile so that the graph can connect to it.
  bOpen = bOpen && (pszRenderer == nullptr || *pszRenderer == '\0' || SUCCEEDED(SetRenderer(pszRenderer)));
  bOpen = bOpen && pszPath != nullptr && SUCCEEDED(m_pGraph->RenderFile(pszPath, nullptr));
  NASSERT(bOpen);
  // The video interfaces may be missing (no assertion); the others may not.
  bOpen = bOpen && QueryGraph(m_pGraph, IID_IVideoWindow, &m_pVideoWindow);
  // Counts as true when an earlier step has failed, so that one failure does not raise a second
  // assertion below.
  const bool bControls = !bOpen || (QueryGraph(m_pGraph, IID_IMediaControl, &m_pControl) &&
                                    QueryGraph(m_pGraph, IID_IBasicAudio, &m_pAudio));
  NASSERT(bControls);
  bOpen = bOpen && bControls && QueryGraph(m_pGraph, IID_IBasicVideo, &m_pBasicVideo) &&
          QueryGraph(m_pGraph, IID_IMediaSeeking, &m_pSeeking);
  if (!bOpen) Release();
  return bOpen;
}

HRESULT CNDsWmvPlayer::SetRenderer(const char* pszRenderer) {
  NDsRelease(m_pRenderFilter);
  return NDsAddRenderer(m_pGraph, pszRenderer, &m_pRenderFilter);
}

bool CNDsWmvPlayer::SetOwnerWindow(HWND hWnd) {
  if (m_pVideoWindow == nullptr) return false;
  // An invalid or null window only forgets the owner and still counts as success; FitToOwner then
  // has nothing to do and returns true.
  if (!IsWindow(hWnd)) {
    m_hOwner = nullptr;
    return true;
  }
  if (FAILED(m_pVideoWindow->put_Owner(reinterpret_cast<OAHWND>(hWnd)))) return false;
  m_hOwner = hWnd;
  return SUCCEEDED(m_pVideoWindow->put_WindowStyle(WS_CHILD | WS_CLIPSIBLINGS));
}

// Keeps the aspect ratio and centres the picture. Without bStretch a video that already fits keeps
// its own size and a larger one is shrunk.
bool CNDsWmvPlayer::FitToOwner(bool bStretch) {
  NASSERT(m_pVideoWindow != 0);
  if (m_pVideoWindow == nullptr) return false;
  if (m_hOwner == nullptr) return true;
  if (!IsWindow(m_hOwner)) return false;
  GetClientRect(m_hOwner, &m_rcOwner);
  const LONG W = m_rcOwner.right - m_rcOwner.left;
  const LONG H = m_rcOwner.bottom - m_rcOwner.top;
  LONG w = 0;
  LONG h = 0;
  if (m_pBasicVideo == nullptr || FAILED(m_pBasicVideo->GetVideoSize(&w, &h)) || w <= 0 || h <= 0)
    return false;
  if (bStretch || W < w || H < h) {
    // 64-bit products: a large window times a large video stays exact.
    if (static_cast<int64_t>(W) * h > static_cast<int64_t>(H) * w) {
      w = static_cast<LONG>(static_cast<int64_t>(H) * w / h);
      h = H;
    } else {
      h = static_cast<LONG>(static_cast<int64_t>(W) * h / w);
      w = W;
    }
  }
  return SUCCEEDED(m_pVideoWindow->SetWindowPosition((W - w) / 2, (H - h) / 2, w, h));
}

bool CNDsWmvPlayer::Run() {
  return m_pControl != nullptr && SUCCEEDED(m_pControl->Run());
}

void CNDsWmvPlayer::Stop() {
  if (m_pGraph != nullptr && m_pControl != nullptr) m_pControl->Stop();
}

bool CNDsWmvPlayer::IsPlaying() {
  if (m_pEvent == nullptr) return false;
  LONG lCode = 0;
  const HRESULT hr = m_pEvent->WaitForCompletion(0, &lCode);
  // With a timeout of 0 a running graph gives E_ABORT, the failure that means playing. S_OK means
  // the end was reached, and VFW_E_WRONG_STATE that the graph is not running.
  return FAILED(hr) && hr != VFW_E_WRONG_STATE;
}

void CNDsWmvPlayer::HideCursor() {
  if (m_pVideoWindow != nullptr) m_pVideoWindow->HideCursor(OATRUE);
}

bool CNDsWmvPlayer::SetVolume(float fVolume) {
  if (m_pAudio == nullptr) return true;
  const HRESULT hr = m_pAudio->put_Volume(NSeVolumeToAttenuation(fVolume));
  // A movie without a sound track answers E_NOTIMPL, which is no error here; a missing audio
  // interface counts as success too.
  return SUCCEEDED(hr) || hr == E_NOTIMPL;
}

void CNDsWmvPlayer::DetachWindow() {
  if (m_pVideoWindow == nullptr) return;
  NASSERT(!IsPlaying());
  LONG lFullScreen = OAFALSE;
  m_pVideoWindow->get_FullScreenMode(&lFullScreen);
  if (lFullScreen == OAFALSE) m_pVideoWindow->put_Visible(OAFALSE);
  m_hOwner = nullptr;
}

void CNDsWmvPlayer::Close() {
  if (m_pGraph == nullptr) return;
  DetachWindow();
  Release();
}

void CNDsWmvPlayer::Release() {
  // An owner still recorded is taken off while the video window interface is held, since that
  // interface is needed for the call.
  if (m_hOwner != nullptr) {
    m_hOwner = nullptr;
    if (m_pVideoWindow != nullptr) m_pVideoWindow->put_Owner(0);
  }
  NDsRelease(m_pVideoWindow);
  NDsRelease(m_pRenderFilter);
  NDsRelease(m_pSeeking);
  NDsRelease(m_pBasicVideo);
  NDsRelease(m_pAudio);
  NDsRelease(m_pEvent);
  NDsRelease(m_pControl);
  NDsRelease(m_pGraph);
}

}  // namespace qvk
