/*
 * Plays one movie as a task and ends itself when the movie is over, fails or cannot start. Exec
 * moves the state from started to playing once the holder reports the movie open, and to stopping
 * after a skip. Whichever way it ends, m_bFinished is set and the last line of Exec kills the
 * task.
 */
#include "CTaskMoviePlay.h"

#include "CGameInterfaceCl.h"
#include "CVideoWindowMsgCallback.h"
#include "ModeHelpers.h"
#include "MoviePlayback.h"

#include <Dx8_CNKeyMapManager.h>
#include <Gam_CNTaskSys.h>

#include <utility>

namespace {

constexpr uint16_t kKeySpace = 57;

}  // namespace

CTaskMoviePlay::CTaskMoviePlay(std::string strName) : m_strFile(std::move(strName)) {}

CTaskMoviePlay::~CTaskMoviePlay() {
  DropHolder();
}

void CTaskMoviePlay::Init() {
  // The skip delay is measured from here by unsigned subtraction, which survives the timer's wrap:
  // a start of 0xFFFFFF00 and a present time of 0x300 give 0x400, or 1024 ms.
  m_dwStartTime = timeGetTime();
  if (!StartMovie()) m_bFinished = true;
}

void CTaskMoviePlay::DropHolder() {
  DropMovieHolder(m_pVideo);
}

bool CTaskMoviePlay::StartMovie() {
  DropHolder();
  m_nState = kIdle;
  m_bFinished = false;
  m_pVideo = StartMovieHolder("resource/" + m_strFile);
  if (m_pVideo == nullptr) return false;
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
        // IsPlaying is consulted only from this state on, so a movie that is still opening is not
        // taken for one that has ended.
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
  // A stop takes effect only while playing: before the movie has opened this returns false, and a
  // repeated call while stopping returns true without stopping the player again.
  if (m_nState == kPlaying) {
    StopMoviePlayer(m_pVideo.get());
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
