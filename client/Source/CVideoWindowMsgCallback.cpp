/*
 * Plays a video file in a window created on the game's main window and puts the game's state back
 * afterwards. Start mutes the sound, takes the display locks and creates the window; OpenAndRun
 * then opens the file and runs it; Stop removes player and window and undoes the rest. Flags for
 * the saved sound, the dialog mode and the display lock record what was taken, so that each is
 * given back once.
 */
#include "CVideoWindowMsgCallback.h"

#include "CGameInterfaceCl.h"
#include "CGameSoundCl.h"
#include "CVideoWnd.h"

#include <DX9_CNDsWmvPlayer.h>
#include <DX9_CNDxGraphics.h>
#include <Win_CBaseAppWnd.h>

#include <new>

bool CVideoWindowMsgCallback::Start(const char* pszPath, float fVolume) {
  if (m_pPlayer != nullptr || g_pGameInterface == nullptr || g_pGameInterface->m_pMainWnd == nullptr)
    return false;
  m_pPlayer = new (std::nothrow) qvk::CNDsWmvPlayer;
  if (m_pPlayer == nullptr) return false;
  SilenceGameSound();
  if (qvk::CNDxGraphics* pGraphics = g_pGameInterface->m_pGraphics) {
    // Each lock has its own flag, so Stop releases just what was taken.
    if (!m_bDisplayLocked) pGraphics->ForbidDisplayChange();
    m_bDisplayLocked = true;
    if (!m_bDialogMode) pGraphics->PushDialogBoxMode();
    m_bDialogMode = true;
  }
  m_strFile = pszPath != nullptr ? pszPath : "";
  m_fVolume = fVolume;
  // A failure from here on returns false with the mute and the locks still in place; Stop undoes
  // them, and while the player exists another Start is refused.
  m_pVideoWnd = new (std::nothrow) CVideoWnd(this);
  if (m_pVideoWnd == nullptr) return false;
  if (!m_pVideoWnd->Create(g_pGameInterface->m_pMainWnd->m_hWnd)) {
    delete m_pVideoWnd;
    m_pVideoWnd = nullptr;
    return false;
  }
  return true;
}

void CVideoWindowMsgCallback::SilenceGameSound() {
  // A second call would save the muted state over the real settings, so the first saved values are
  // kept until they are restored.
  if (m_pGameSound == nullptr || m_bSoundSaved) return;
  m_bSavedBgm = m_pGameSound->IsBgmEnabled();
  m_bSavedSe = m_pGameSound->IsSeSwitchOn();
  m_bSavedVoice1 = m_pGameSound->IsVoice1SwitchOn();
  m_bSavedVoice2 = m_pGameSound->IsVoice2Enabled();
  m_pGameSound->SetBgmEnable(false);
  m_pGameSound->SetSeEnable(false);
  m_pGameSound->SetVoice1Enable(false);
  m_pGameSound->SetVoice2Enable(false);
  m_bSoundSaved = true;
}

void CVideoWindowMsgCallback::RestoreGameSound() {
  if (m_pGameSound == nullptr || !m_bSoundSaved) return;
  m_pGameSound->SetBgmEnable(m_bSavedBgm);
  m_pGameSound->SetSeEnable(m_bSavedSe);
  m_pGameSound->SetVoice1Enable(m_bSavedVoice1);
  m_pGameSound->SetVoice2Enable(m_bSavedVoice2);
  m_bSoundSaved = false;
}

bool CVideoWindowMsgCallback::IsPlaying() const {
  return m_pPlayer != nullptr && m_pPlayer->IsPlaying();
}

void CVideoWindowMsgCallback::OpenAndRun() {
  if (m_bOpened || m_pPlayer == nullptr) return;
  // Set before the attempt, so a failed open is not tried again until Stop clears the flag.
  m_bOpened = true;
  HWND hTarget = m_pVideoWnd != nullptr && IsWindow(m_pVideoWnd->m_hWnd) ? m_pVideoWnd->m_hWnd
                 : g_pGameInterface != nullptr && g_pGameInterface->m_pMainWnd != nullptr
                     ? g_pGameInterface->m_pMainWnd->m_hWnd
                     : nullptr;
  bool bOk = m_pPlayer->Open(m_strFile.c_str(), nullptr) && m_pPlayer->SetOwnerWindow(hTarget);
  if (bOk) {
    Sleep(50);
    IVideoWindow* pVideo = m_pPlayer->m_pVideoWindow;
    // The chain ends at the first failure; the picture stays hidden until it is fitted and
    // running, and only then is shown.
    bOk = SUCCEEDED(pVideo->put_AutoShow(OAFALSE)) && SUCCEEDED(pVideo->put_Visible(OAFALSE)) &&
          m_pPlayer->FitToOwner(m_bFitVideo) && m_pPlayer->SetVolume(m_fVolume) && m_pPlayer->Run() &&
          SUCCEEDED(pVideo->put_Visible(OATRUE));
  }
  m_bFailed = !bOk;
}

void CVideoWindowMsgCallback::FitVideo() {
  if (m_pPlayer != nullptr && m_pPlayer->m_pVideoWindow != nullptr) m_pPlayer->FitToOwner(m_bFitVideo);
}

void CVideoWindowMsgCallback::DeletePlayer() {
  if (m_pPlayer == nullptr) return;
  m_pPlayer->Stop();
  m_pPlayer->Close();
  delete m_pPlayer;
  m_pPlayer = nullptr;
}

void CVideoWindowMsgCallback::OnVideoWndDestroy() {
  DeletePlayer();
  m_pVideoWnd = nullptr;
}

void CVideoWindowMsgCallback::Stop() {
  // The player goes before the window, which it may have as its owner.
  DeletePlayer();
  if (m_pVideoWnd != nullptr) {
    CVideoWnd* pWnd = m_pVideoWnd;
    // Cleared before the destroy call, so that a call back into this object during it finds
    // neither player nor window.
    m_pVideoWnd = nullptr;
    if (IsWindow(pWnd->m_hWnd)) {
      pWnd->DestroyWindow();
    } else {
      pWnd->DetachHolder();
    }
  }
  qvk::CNDxGraphics* pGraphics = g_pGameInterface != nullptr ? g_pGameInterface->m_pGraphics : nullptr;
  if (pGraphics != nullptr && m_bDialogMode) pGraphics->PopDialogBoxMode();
  if (pGraphics != nullptr && m_bDisplayLocked) pGraphics->PermitDisplayChange();
  RestoreGameSound();
  m_bDialogMode = false;
  m_bDisplayLocked = false;
  m_bFailed = false;
  m_bOpened = false;
  // Fitting is switched on again, so turning it off lasts for one playback at most.
  m_bFitVideo = true;
}

UINT CVideoWindowMsgCallback::OnWinMsg(qvk::CNWinMsgRouter*, HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM,
                                       LRESULT*) {
  // A minimised window has an empty client area, so the video window keeps its last size then.
  if (uMsg == WM_SIZE && wParam != SIZE_MINIMIZED && m_pPlayer != nullptr && m_pVideoWnd != nullptr &&
      IsWindow(m_pVideoWnd->m_hWnd)) {
    RECT rc{};
    GetClientRect(hWnd, &rc);
    SetWindowPos(m_pVideoWnd->m_hWnd, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return 0;
}
