#include "CZorvAppCl.h"

#include "CAppWndCl.h"
#include "CGameInterfaceCl.h"
#include "ClientResourceIds.h"
#include "ClientResources.h"

#include <Bas_GNStr.h>
#include <DX9_CNDxGraphics.h>
#include <Gam_CNBaseGame.h>
#include <Sys_CustomAssert.h>
#include <Sys_NFileFunc.h>
#include <Sys_NRand.h>
#include <commctrl.h>
#include <d3dapp.h>
#include <layer/paths.h>
#include <objbase.h>

#include <cstdio>
#include <filesystem>
#include <new>

namespace {

// Assertions stay silent: no box, no debugger output, no clipboard.
constexpr uint32_t kAssertOptions = 11;

constexpr const char16_t* kCaptionException = u"例外";
constexpr const char16_t* kCaptionError = u"エラー";
constexpr const char* kLogPath = "./log/client";
constexpr const char16_t* kCaptionDirectX = u"DirectXバージョンチェック";
// 9.0b
constexpr DWORD kMinDirectXVersion = 0x00090002;
constexpr uint32_t kTimerPeriodMs = 1;

// The last session's logs are kept, each as client_<n>.old.log, before the
// new session empties its files: a restart after a fault must not wipe what
// the fault left.
void KeepLastSessionLogs() {
  for (int n = 0;; ++n) {
    char name[64];
    qvk::NSPrintf(name, sizeof name, "%s_%d.log", kLogPath, n);
    std::string host;
    if (!layer::ToHostPath(name, host)) host = name;
    std::error_code failure;
    if (!std::filesystem::is_regular_file(host, failure)) return;
    std::filesystem::path old(host);
    old.replace_extension(".old.log");
    std::filesystem::rename(host, old, failure);
    if (failure) return;
  }
}

}  // namespace

std::string CZorvAppCl::PrintStartupFailure(const std::u16string& text, const char* pszPath) {
  std::string line = qvk::NToUtf8String(text.c_str());
  if (pszPath != nullptr) {
    // The engine's paths are Windows paths; the user looks for the Linux one.
    std::string hostPath;
    if (!layer::ToHostPath(pszPath, hostPath)) hostPath = pszPath;
    line += std::string(": ") + std::filesystem::absolute(hostPath).lexically_normal().string();
  }
  std::fprintf(stderr, "Zorv_CL: %s\n", line.c_str());
  return line;
}

// On standard error too: a box alone says nothing to whoever started the
// program from a terminal or a script.
bool CZorvAppCl::FailStartup(const std::u16string& text, const char16_t* pszCaption, UINT uType,
                             const char* pszPath) {
  PrintStartupFailure(text, pszPath);
  MessageBoxA(nullptr, qvk::NToString(text).c_str(), qvk::NToString(pszCaption).c_str(), uType);
  return false;
}

CZorvAppCl::CZorvAppCl() : m_dwStartTick(timeGetTime()) {
  m_OsVersion.dwOSVersionInfoSize = sizeof(m_OsVersion);
  GetVersionExA(&m_OsVersion);
  m_bWin9x = m_OsVersion.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ? 1 : 0;
  m_TimerPeriod.Begin(kTimerPeriodMs);
}

CZorvAppCl* GetZorvApp() {
  return static_cast<CZorvAppCl*>(qvk::CNBaseApp::ms_pInstApp);
}

bool CZorvAppCl::InitInstance(HINSTANCE hInstance, int nCmdShow, LPSTR pszCmdLine) {
  // The program's resources live in its module, as a resource section would.
  layer::RegisterResources(hInstance, &ClientResources());
  if (!CNBaseApp::InitInstance(hInstance, nCmdShow, pszCmdLine)) return false;
  char szBuild[32];
  qvk::NSPrintf(szBuild, sizeof(szBuild), "B.%d\n", m_nBuild);
  OutputDebugStringA(szBuild);
  InitCommonControls();
  CoInitialize(nullptr);
  LoadStringA(hInstance, IDS_APP_CLASSNAME, m_szClassName, sizeof(m_szClassName));
  qvk::NCreateDirectory("./log", true);
  qvk::NCreateDirectory("./userdata", true);
  qvk::NSetAssertOptions(kAssertOptions);
  KeepLastSessionLogs();
  if (!m_Log.Open(kLogPath, "log", true))
    return FailStartup(u"ログファイルの初期化に失敗しました。", kCaptionException, MB_ICONEXCLAMATION,
                       kLogPath);
  qvk::NSetGlobalLog(&m_Log);
  m_RichEditLib.Load("RICHED32.DLL");  // a missing library is not an error
  if (!CheckDirectXVersion() || !CheckDesktopDepth()) return false;
  qvk::NSeedGlobalRand(timeGetTime());
  GetWindowRect(GetDesktopWindow(), &m_rcDesktop);
  if (!CreateMainWindow(nCmdShow) || !StartGame()) return false;
  SetForegroundWindow(m_pMainWnd != nullptr ? m_pMainWnd->m_hWnd : nullptr);
  return true;
}

bool CZorvAppCl::CheckDirectXVersion() {
  DWORD version = 0;
  char szVersion[256] = {};
  if (FAILED(GetDXVersion(&version, szVersion, sizeof(szVersion))))
    return FailStartup(u"DirectXのバージョン取得に失敗しました。\nDirectX9b以降のインストールが必要です。",
                       kCaptionDirectX);
  qvk::NLogPrintf(&m_Log, "DXVER = %08x, %s", version, szVersion);
  if (version == 0)
    return FailStartup(u"DirectXがインストールされていません。DirectX9b以降のインストールが必要です",
                       kCaptionDirectX);
  if (version >= kMinDirectXVersion) return true;
  char szText[256];
  qvk::NSPrintf(szText, sizeof(szText),
                qvk::NToString(u"現在のバージョン: %s\nDirectX9b以降のインストールが必要です。").c_str(),
                szVersion);
  return FailStartup(qvk::NToWString(szText), kCaptionDirectX);
}

// 15, 16 and 32 bits a pixel can be drawn to; 8 or fewer and 24 cannot.
bool CZorvAppCl::CheckDesktopDepth() {
  qvk::NGetDisplayInfo(m_Display);
  if (m_Display.m_nBitsPerPixel > 8 && m_Display.m_nBitsPerPixel != 24) return true;
  const char16_t* pszText = u"デスクトップカラーが16bitカラーまたは32bitカラーでなければ実行できません。";
  qvk::NLogPrintf(&m_Log, "%s", qvk::NToString(pszText).c_str());
  return FailStartup(pszText, kCaptionError, MB_OK);
}

bool CZorvAppCl::CreateMainWindow(int nCmdShow) {
  RECT rcWindow{0, 0, CAppWndCl::kClientWidth, CAppWndCl::kClientHeight};
  AdjustWindowRect(&rcWindow, CAppWndCl::kWindowStyle, FALSE);
  qvk::CNBaseWnd::m_hInst = m_hInstance;
  qvk::CNBaseWnd::m_nCmdShow = nCmdShow;

  CAppWndCl* pWnd = new (std::nothrow) CAppWndCl;
  if (pWnd == nullptr) return FailStartup(u"アプリケーションウィンドウ確保で例外発生", kCaptionException);
  m_pMainWnd = pWnd;
  if (!pWnd->Create(m_szClassName, rcWindow.right - rcWindow.left, rcWindow.bottom - rcWindow.top)) {
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
    return FailStartup(u"アプリケーションウィンドウ生成に失敗しました", kCaptionError);
  }
  return true;
}

bool CZorvAppCl::StartGame() {
  CGameInterfaceCl* pInterface = new (std::nothrow) CGameInterfaceCl;
  if (pInterface == nullptr) return FailStartup(u"ゲームインターフェース確保で例外発生", kCaptionException);
  SetGameInterface(pInterface);
  if (!pInterface->Create(m_pMainWnd))
    return FailStartup(u"ゲームインターフェースCreateに失敗しました", kCaptionError);
  try {
    if (pInterface->m_pBaseGame->Init()) return true;
  } catch (int) {
  } catch (...) {
    return FailStartup(u"ゲーム初期化時に例外発生", kCaptionException);
  }
  return FailStartup(u"ゲーム初期化に失敗しました", kCaptionError);
}

void CZorvAppCl::ExitInstance() {
  if (g_pGameInterface != nullptr) {
    if (g_pGameInterface->m_pBaseGame != nullptr) g_pGameInterface->m_pBaseGame->Term();
    g_pGameInterface->Release();
    delete g_pGameInterface;
    SetGameInterface(nullptr);
  }
  // The added fonts go while this thread's message queue stands: their
  // removal tells the windows, which the process's end would be too late for.
  m_FontRefs.clear();
  m_RichEditLib.Free();
  m_Log.Close();
  qvk::NSetGlobalLog(nullptr);
  CoUninitialize();
  // After a failed start-up the window still stands: it goes before its
  // object, which its procedure would otherwise outlive.
  if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr) DestroyWindow(m_pMainWnd->m_hWnd);
  CNBaseApp::ExitInstance();
}

bool CZorvAppCl::UsePeekMessage() {
  return g_pGameInterface != nullptr && g_pGameInterface->m_pBaseGame != nullptr &&
         g_pGameInterface->m_pBaseGame->IsInited();
}

bool CZorvAppCl::IsRenderReady() {
  const qvk::CNDxGraphics* pGraphics = g_pGameInterface != nullptr ? g_pGameInterface->m_pGraphics : nullptr;
  return pGraphics != nullptr && pGraphics->GetPauseCount() == 0;
}

void CZorvAppCl::OnIdle() {
  if (UsePeekMessage()) g_pGameInterface->m_pBaseGame->ExecFrame();
}
