/*
 * Runs the title screens as a state machine advanced one step per Update, with a camera that
 * travels between fixed stops over the scene. SetState prepares the camera, clock, faders and
 * visibility flags of a state; Update then steps them and changes state once the current one has
 * finished. The two sides meet in m_bSettled, which StepCamera raises on arrival, and m_bReady,
 * which SetState clears and which tells callers that a screen can be used.
 */
#include "CTtlState.h"

#include "CGameSoundCl.h"
#include "CTtlBgData.h"
#include "CTtlLayer.h"
#include "CVideoWindowMsgCallback.h"

#include <cmath>

#include <win32.h>

namespace {

// Neighbouring stops differ on one axis only, by 600 in y or 800 in x, so each leg is a straight
// slide.
constexpr std::array<float, 3> kStops[CTtlState::kStopCount] = {
    {-3200.0f, 0.0f, 1.0f},   {-3200.0f, -600.0f, 1.0f}, {-2400.0f, -600.0f, 1.0f}, {-1600.0f, -600.0f, 1.0f},
    {-800.0f, -600.0f, 1.0f}, {0.0f, -600.0f, 1.0f},     {0.0f, 0.0f, 1.0f}};
constexpr char kLayer0[] = "LAYER0";
constexpr char kOverlayName[] = "TITLE";

}  // namespace

CTtlState::CTtlState()
    : m_pScene(std::make_unique<CTtlBgData>()), m_Stops(std::begin(kStops), std::end(kStops)) {}

CTtlState::~CTtlState() {
  Release();
}

void CTtlState::Configure(CImageBankMap* pBankMap, uint8_t bySceneSource, uint8_t byStartFlag,
                          const char* pszFolder) {
  m_pBankMap = pBankMap;
  m_bySceneSource = bySceneSource;
  m_bySceneStartFlag = byStartFlag;
  if (pszFolder != nullptr) m_strFolder = pszFolder;
}

bool CTtlState::LoadScene(uint8_t bySource, uint8_t byStartFlag) {
  if (m_pScene == nullptr) return false;
  // A scene already marked loaded is kept, even if another source is asked for now.
  if (m_pScene->IsMarkedLoaded()) return true;
  m_bySceneSourceUsed = bySource;
  m_pScene->SetFolder(m_strFolder.c_str());
  if (!(bySource == 0 ? m_pScene->BuildBuiltIn() : m_pScene->LoadCsv())) return false;
  if (CTtlLayer* pLayer = m_pScene->FindLayer(kLayer0)) {
    // The first load records the layer's own vertical factor; later loads put it back and force
    // the other two to 1. If ReleaseScene runs before any load, the member's default of 0.9 is
    // applied instead.
    if (m_bFirstSceneLoad)
      m_fSavedLayer0ScaleY = pLayer->GetScale()[1];
    else
      pLayer->SetScale(1.0f, m_fSavedLayer0ScaleY, 1.0f);
  }
  m_pScene->StartAll(0, byStartFlag);
  m_bFirstSceneLoad = false;
  return true;
}

void CTtlState::ReleaseScene() {
  if (m_pScene != nullptr) m_pScene->Clear();
  ReleaseCopyright();
  ReleaseLogos();
  m_bFirstSceneLoad = false;
}

void CTtlState::Release() {
  ReleaseMovie();
  ReleaseCopyright();
  ReleaseLogos();
  // With the scene object gone, LoadScene returns false from here on.
  m_pScene.reset();
  m_pBankMap = nullptr;
}

void CTtlState::StopMusic(CGameSoundCl* pSound) {
  if (m_nMusicId == -1) return;
  if (pSound != nullptr) pSound->StopBgmById(m_nMusicId);
  m_nMusicId = -1;
}

void CTtlState::StartIdle() {
  m_dwIdleStart = timeGetTime();
}

// The clamp lands on exactly 1.0 or 0.0, which Update's equality test on the overlay fader depends
// on. At the default rate a full fade takes about 30 steps.
void CTtlState::StepFader(t_TtlFader& fader) {
  if (fader.m_dwDirection == 0)
    fader.m_fValue = std::fmin(fader.m_fValue + fader.m_fRate, 1.0f);
  else
    fader.m_fValue = std::fmax(fader.m_fValue - fader.m_fRate, 0.0f);
}

// The stop is used as an index unchecked; JumpToStop does the range check for outside callers.
// Camera and target must be made equal, since StepCamera takes equality to mean that a leg is
// over.
void CTtlState::PlaceAtStop(int32_t nStop) {
  for (int i = 0; i < 3; ++i) m_fCamera[i] = m_fTarget[i] = m_Stops[nStop][i];
  m_nCurrentStop = m_nTargetStop = nStop;
  m_bCameraMoving = false;
  m_bSettled = true;
}

void CTtlState::WalkTo(int32_t nStop) {
  // Longer walks go faster. From stop 1 to stop 3 the speed is 2 x 8 = 16, or 50 steps per
  // 800-unit leg; from stop 1 to stop 5 it is 32, or 25 steps per leg. Both take 100 steps of
  // movement.
  m_fLegSpeed = static_cast<float>(std::abs(nStop - m_nCurrentStop)) * m_fSpeedUnit;
  // Also changes the speed of a leg already under way. At stop 0 the first leg has its own speed,
  // chosen in StepCamera.
  if (m_nCurrentStop != 0)
    for (float& speed : m_fSpeed) speed = m_fLegSpeed;
  m_nTargetStop = nStop;
  m_bCameraMoving = true;
  m_bSettled = false;
}

void CTtlState::SetSceneFlags(bool bClock, bool bVisible, bool bOverlay) {
  m_bSceneClockRunning = bClock;
  m_bSceneVisible = bVisible;
  m_bOverlayVisible = bOverlay;
}

void CTtlState::RefreshSceneFolder() {
  if (m_pScene != nullptr && !m_pScene->IsMarkedLoaded()) m_pScene->SetFolder(m_strFolder.c_str());
}

void CTtlState::SetState(int32_t nState) {
  // Asking for the current state changes nothing, so the step count, ready flag and timers carry
  // on.
  if (nState == m_nState) return;
  switch (nState) {
    case kStart:
      ReleaseLogos();
      ReleaseCopyright();
      if (m_pScene != nullptr) m_pScene->Clear();
      RefreshSceneFolder();
      SetSceneFlags(false, false, false);
      PlaceAtStop(0);
      m_nSceneClock = 0;
      m_dwIdleStart = 0;
      break;
    case kLogos:
      SetSceneFlags(false, true, false);
      PlaceAtStop(0);
      m_nSceneClock = 0;
      m_dwIdleStart = 0;
      break;
    case kMovie:
      PlaceAtStop(0);
      m_nSceneClock = 0;
      m_dwIdleStart = 0;
      SetSceneFlags(false, false, false);
      ReleaseLogos();
      break;
    case kSceneLoad:
      RefreshSceneFolder();
      PlaceAtStop(0);
      m_SceneFader.Set(1, 0.0f);
      m_nSceneClock = 0;
      m_dwIdleStart = 0;
      ReleaseLogos();
      break;
    case kAttractPan:
      WalkTo(1);
      SetSceneFlags(true, true, false);
      m_nSceneClock = 0;
      m_SceneFader.Set(0, 0.0f);
      m_OverlayFader.Set(1, 0.0f);
      m_dwIdleStart = 0;
      ReleaseLogos();
      break;
    case kTitleMenu:
      PlaceAtStop(1);
      // The pan covers 600 units at speed 1 and is found settled with the clock at 601, so 602
      // carries on from there, and a direct jump to the title gets the same time.
      m_nSceneClock = kTitleMenuClock;
      // Only the direction is set, so the logo fades in from whatever value it had.
      m_OverlayFader.m_dwDirection = 0;
      SetSceneFlags(true, true, true);
      ReleaseLogos();
      break;
    case kBackToTitle:
    case kTerms:
    case kWorldSelect:
    case kLogin:
    case kCharaSelect:
    case kLeaving:
      // Maps the states to stops 1 to 6: kTerms is 7 - 6 + 1 = 2, kLeaving is 11 - 6 + 1 = 6.
      WalkTo(nState - kBackToTitle + 1);
      // The title logo fades out on the way to the terms; elsewhere it goes at once.
      SetSceneFlags(true, true, nState == kTerms && m_nState == kTitleMenu);
      if (nState == kTerms) m_OverlayFader.m_dwDirection = 1;
      break;
    case kIdleRestart:
      m_dwIdleRestartTime = timeGetTime();
      break;
    default:
      break;
  }
  m_nStepCount = 0;
  m_bReady = false;
  m_nState = nState;
}

void CTtlState::SetStateAndReady(int32_t nState) {
  SetState(nState);
  // Has to follow SetState, which clears the flag.
  m_bReady = true;
}

void CTtlState::SnapCamera() {
  if (!m_bSettled) JumpToStop(m_nTargetStop);
}

void CTtlState::JumpToStop(int32_t nStop) {
  if (nStop >= 0 && nStop < kStopCount) PlaceAtStop(nStop);
}

void CTtlState::StartIdleRestart() {
  // A repeated call does not restart the wait, though the idle timer is cleared either way.
  if (m_nState != kIdleRestart) {
    m_dwIdleRestartTime = timeGetTime();
    m_nState = kIdleRestart;
    m_nStepCount = 0;
    m_bReady = false;
  }
  m_dwIdleStart = 0;
}

void CTtlState::PrepareForErrorDisplay() {
  // Written directly because SetState would return early if the title menu were already current.
  // The step count and ready flag keep their values.
  m_nState = kTitleMenu;
  PlaceAtStop(1);
  m_OverlayFader.Set(0, 0.0f);
  SetSceneFlags(true, true, true);
  m_dwIdleStart = 0;
  m_nSceneClock = kTitleMenuClock;
}

void CTtlState::ResetToStart() {
  SetState(kStart);
  // Needed when the state is already kStart and SetState does nothing.
  m_dwIdleStart = 0;
}

void CTtlState::StepCamera() {
  if (!m_bCameraMoving) return;
  // Exact comparison works because the moves below clamp to the target. Arrival is noticed one
  // call later, and that call either settles or starts the next leg and moves at once.
  if (m_fCamera[0] == m_fTarget[0] && m_fCamera[1] == m_fTarget[1] && m_fCamera[2] == m_fTarget[2]) {
    if (m_nCurrentStop == m_nTargetStop) {
      m_bSettled = true;
      m_bCameraMoving = false;
      return;
    }
    const int32_t nNext = m_nCurrentStop + (m_nTargetStop > m_nCurrentStop ? 1 : -1);
    const float fSpeed = m_nCurrentStop == 0 ? m_fFirstLegSpeed : m_fLegSpeed;
    // The current stop changes when a leg begins, so during a leg it names the stop ahead.
    m_nCurrentStop = nNext;
    for (int i = 0; i < 3; ++i) {
      m_fTarget[i] = m_Stops[nNext][i];
      m_fSpeed[i] = fSpeed;
    }
  }
  for (int i = 0; i < 3; ++i) {
    if (m_fCamera[i] < m_fTarget[i])
      m_fCamera[i] = std::fmin(m_fCamera[i] + m_fSpeed[i], m_fTarget[i]);
    else if (m_fCamera[i] > m_fTarget[i])
      m_fCamera[i] = std::fmax(m_fCamera[i] - m_fSpeed[i], m_fTarget[i]);
  }
}

void CTtlState::Update() {
  ++m_nStepCount;
  if (m_pScene != nullptr) {
    // The scene sees the clock before this step's increment, so a state that sets it to 0 shows
    // time 0 first.
    m_pScene->Update(m_nSceneClock);
    m_pScene->UpdateOverlay(kOverlayName, 0);
  }
  if (m_bSceneClockRunning) ++m_nSceneClock;
  StepFader(m_SceneFader);
  if (m_bOverlayVisible) StepFader(m_OverlayFader);
  StepCamera();
  // Runs after StepCamera, so an arrival is acted on in the same step.
  switch (m_nState) {
    case kStart:
      StartLogos();
      SetStateAndReady(kLogos);
      m_bSceneVisible = true;
      break;
    case kLogos:
      if (StepLogos()) {
        ReleaseLogos();
        OpenMovie(m_strMovieFile);
        SetStateAndReady(kMovie);
      }
      break;
    case kMovie:
      if (PollMovie()) SetStateAndReady(kSceneLoad);
      break;
    case kSceneLoad:
      if (m_pScene != nullptr && m_pScene->IsLoaded()) SetStateAndReady(kAttractPan);
      break;
    case kAttractPan:
      if (m_bSettled) SetState(kTitleMenu);
      break;
    case kTitleMenu:
      if (m_bSettled) m_OverlayFader.m_dwDirection = 0;
      if (m_OverlayFader.m_fValue == 1.0f) m_bReady = true;
      break;
    case kBackToTitle:
      if (m_bSettled) SetState(kTitleMenu);
      break;
    case kTerms:
    case kWorldSelect:
    case kLogin:
    case kCharaSelect:
    case kLeaving:
      if (m_bSettled) m_bReady = true;
      break;
    case kIdleRestart:
      // Unsigned subtraction stays correct when timeGetTime wraps: from 0xFFFFFF00 to 0x100 gives
      // 512 ms.
      if (timeGetTime() - m_dwIdleRestartTime > kIdleRestartWaitMs) SetState(kStart);
      break;
    default:
      break;
  }
}
