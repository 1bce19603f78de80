#include "CTaskMoviePlay.h"

#include "CGameInterfaceCl.h"
#include "CVideoWindowMsgCallback.h"
#include "ModeHelpers.h"

#include <DX9_CNDsWmvPlayer.h>

#include <Dx8_CNKeyMapManager.h>
#include <Gam_CNFileSys.h>
#include <Gam_CNTaskSys.h>
#include <Win_CWinMsgRouter.h>

#include <utility>

namespace {

constexpr uint16_t kKeySpace = 57;
constexpr float kFullVolume = 10.0f;

}  // namespace

CTaskMoviePlay::CTaskMoviePlay(std::string strName) : m_strFile(std::move(strName)) {}

CTaskMoviePlay::~CTaskMoviePlay() {
  DropHolder();
}

void CTaskMoviePlay::Init() {
  m_dwStartTime = timeGetTime();
  if (!StartMovie()) m_bFinished = true;
}

void CTaskMoviePlay::DropHolder() {
  if (m_pVideo == nullptr) return;
  m_pVideo->Stop();
  if (g_pGameInterface != nullptr && g_pGameInterface->m_pWinMsgRouter != nullptr)
    g_pGameInterface->m_pWinMsgRouter->RemoveCallback(m_pVideo.get());
  m_pVideo.reset();
}

bool CTaskMoviePlay::StartMovie() {
  DropHolder();
  m_nState = kIdle;
  m_bFinished = false;
  if (g_pGameInterface == nullptr || g_pGameInterface->m_pFileSys == nullptr) return false;
  const std::string strPath =
      g_pGameInterface->m_pFileSys->GetFullPathString(("resource/" + m_strFile).c_str());
  const DWORD dwAttributes = GetFileAttributesA(strPath.c_str());
  if (strPath.empty() || dwAttributes == INVALID_FILE_ATTRIBUTES ||
      (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return false;
  m_pVideo = std::make_unique<CVideoWindowMsgCallback>();
  if (g_pGameInterface->m_pWinMsgRouter != nullptr)
    g_pGameInterface->m_pWinMsgRouter->AddCallback(m_pVideo.get());
  if (!m_pVideo->Start(strPath.c_str(), kFullVolume)) {
    Term();
    return false;
  }
  m_nState = kStarted;
  return true;
}

void CTaskMoviePlay::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (info.m_uElapsedMs != 0 && !m_bFinished) {
    bool bEnded = false;
    if (m_nState == kStarted) {
      if (m_pVideo == nullptr || m_pVideo->HasFailed()) {
        bEnded = true;
      } else if (m_pVideo->HasOpened()) {
        m_nState = kPlaying;
      }
    } else if (m_nState == kPlaying || m_nState == kStopping) {
      bEnded = m_pVideo == nullptr || !m_pVideo->IsPlaying();
    }
    if (bEnded) {
      Term();
    } else if (timeGetTime() - m_dwStartTime > kSkipDelayMs && IsSkipPressed()) {
      StopMovie();
    }
  }
  if (m_bFinished) Kill(KILL_NOW);
}

void CTaskMoviePlay::Term() {
  DropHolder();
  m_nState = kIdle;
  m_bFinished = true;
}

bool CTaskMoviePlay::StopMovie() {
  if (m_nState == kPlaying) {
    if (m_pVideo != nullptr && m_pVideo->GetPlayer() != nullptr) m_pVideo->GetPlayer()->Stop();
    m_nState = kStopping;
  }
  return m_nState == kStopping;
}

bool CTaskMoviePlay::StopRunningMovie(qvk::CNTaskSys* pTaskSys) {
  auto* pTask = pTaskSys != nullptr ? dynamic_cast<CTaskMoviePlay*>(pTaskSys->FindTask(kTaskId)) : nullptr;
  return pTask != nullptr && pTask->StopMovie();
}

bool CTaskMoviePlay::IsSkipPressed() {
  const qvk::CNKeyMapManager* pKeys = g_pGameInterface != nullptr ? g_pGameInterface->m_pKeyMapMan : nullptr;
  if (pKeys == nullptr) return false;
  const qvk::CNKeyMapManager& keys = *pKeys;
  if (keys.HasFocus() && (IsKeyDownNow(keys, kKeySpace) ||
                          (IsKeyDownNow(keys, qvk::NDIKEX_ENTER) && !IsKeyDownNow(keys, qvk::NDIKEX_ALT))))
    return true;
  return (IsKeyDownNow(keys, qvk::NDIKEX_MSBTNL) || IsKeyDownNow(keys, qvk::NDIKEX_MSBTNL + 1)) &&
         keys.IsMouseInClient(false);
}
