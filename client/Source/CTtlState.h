// The title state: the one object behind every title-side screen (title,
// terms of use, world select, login, character select). It owns the
// panorama scene and the camera that walks between seven stops, runs the
// attract sequence (two logos on a white curtain, the opening movie, the
// scene fading in and panning up), draws all of it, and carries the words
// the title-screen windows and the mode tasks share: the title request, the
// ready flag, the idle timer and the login failures. Lives as long as the
// process "main". Main thread only.
#pragma once

#include <d3d9.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CImageBankHandle;
class CImageBankMap;
class CGameSoundCl;
class CTtlBgData;
class CVideoWindowMsgCallback;
namespace qvk {
class CNImage;
}

// A value stepped toward 1.0 (direction 0) or 0.0 (any other direction).
struct t_TtlFader {
  static constexpr float kRate = 1.0f / 30.0f;

  uint32_t m_dwDirection = 1;
  float m_fValue = 0.0f;
  float m_fRate = kRate;

  void Set(uint32_t dwDirection, float fValue) {
    m_dwDirection = dwDirection;
    m_fValue = fValue;
  }
};

class CTtlState {
 public:
  // Screen states.
  static constexpr int32_t kStart = 0;
  static constexpr int32_t kLogos = 1;
  static constexpr int32_t kMovie = 2;
  static constexpr int32_t kSceneLoad = 3;
  static constexpr int32_t kAttractPan = 4;
  static constexpr int32_t kTitleMenu = 5;
  static constexpr int32_t kBackToTitle = 6;
  static constexpr int32_t kTerms = 7;
  static constexpr int32_t kWorldSelect = 8;
  static constexpr int32_t kLogin = 9;
  static constexpr int32_t kCharaSelect = 10;
  static constexpr int32_t kLeaving = 11;
  static constexpr int32_t kIdleRestart = 12;

  static constexpr int32_t kStopCount = 7;
  static constexpr int32_t kTitleMenuClock = 602;
  static constexpr uint32_t kIdleRestartWaitMs = 1500;
  // Movie states.
  static constexpr int32_t kMovieNone = 0;
  static constexpr int32_t kMovieOpened = 1;
  static constexpr int32_t kMoviePlaying = 2;
  static constexpr int32_t kMovieStopRequested = 3;

  CTtlState();
  ~CTtlState();
  CTtlState(const CTtlState&) = delete;
  CTtlState& operator=(const CTtlState&) = delete;

  // The bank map (null: loose files instead of banks), the scene source
  // (0 built-in, 1 CSV), the scene start flag and the folder (null keeps it).
  void Configure(CImageBankMap* pBankMap, uint8_t bySceneSource, uint8_t byStartFlag, const char* pszFolder);
  void LoadCopyright();
  // Builds and starts the scene unless it is loaded; false when the build failed.
  bool LoadScene(uint8_t bySource, uint8_t byStartFlag);
  // Empties the scene and drops the title images; the next load gives
  // "LAYER0" the saved vertical parallax.
  void ReleaseScene();
  // Everything goes, the scene object with it.
  void Release();
  // The per-step update.
  void Update();
  void Draw(IDirect3DDevice9* pDevice);
  void DrawCopyright(IDirect3DDevice9* pDevice, int x, int y);

  void SetState(int32_t nState);
  void SnapCamera();
  void JumpToStop(int32_t nStop);
  bool SkipMovie();
  void StartIdleRestart();
  void PrepareForErrorDisplay();
  void ResetToStart();

  void ClearRequest() { m_nRequest = 0; }
  void SetRequest(int32_t nRequest) { m_nRequest = nRequest; }
  int32_t GetRequest() const { return m_nRequest; }
  void ClearIdle() { m_dwIdleStart = 0; }
  void StartIdle();
  uint32_t GetIdleStart() const { return m_dwIdleStart; }
  void SetMusicId(int32_t nId) { m_nMusicId = nId; }
  int32_t GetMusicId() const { return m_nMusicId; }
  // The title music, when one was started, fades out and its id is forgotten.
  void StopMusic(CGameSoundCl* pSound);
  void ClearLoginFailures() {
    m_nLoginFailures = 0;
    m_dwLoginFailureTime = 0;
  }
  void CountLoginFailure() { ++m_nLoginFailures; }
  void SetLoginFailureCount(int32_t nCount) { m_nLoginFailures = nCount; }
  void SetLoginFailureTime(uint32_t dwTime) { m_dwLoginFailureTime = dwTime; }
  int32_t GetLoginFailureCount() const { return m_nLoginFailures; }
  uint32_t GetLoginFailureTime() const { return m_dwLoginFailureTime; }
  uint8_t m_byReLogin = 0;

  // The image has its texture and no load error.
  static bool IsImageReady(const qvk::CNImage* pImage);

  int32_t GetState() const { return m_nState; }
  bool IsReady() const { return m_bReady; }
  int32_t GetStepCount() const { return m_nStepCount; }
  const float* GetCamera() const { return m_fCamera; }
  const float* GetCameraSpeed() const { return m_fSpeed; }
  bool IsSettled() const { return m_bSettled; }
  int32_t GetCurrentStop() const { return m_nCurrentStop; }
  int32_t GetTargetStop() const { return m_nTargetStop; }
  const float* GetStop(int32_t nStop) const { return m_Stops[nStop].data(); }
  int32_t GetSceneClock() const { return m_nSceneClock; }
  bool IsSceneVisible() const { return m_bSceneVisible; }
  bool IsOverlayVisible() const { return m_bOverlayVisible; }
  const t_TtlFader& GetSceneFader() const { return m_SceneFader; }
  const t_TtlFader& GetOverlayFader() const { return m_OverlayFader; }
  const t_TtlFader& GetLogoFader() const { return m_LogoFader; }
  const t_TtlFader& GetCurtainFader() const { return m_CurtainFader; }
  int32_t GetLogoStep() const { return m_nLogoStep; }
  int32_t GetLogoIndex() const { return m_nLogoIndex; }
  int32_t GetAttractRuns() const { return m_nAttractRuns; }
  int32_t GetMovieState() const { return m_nMovieState; }
  CTtlBgData* GetScene() const { return m_pScene.get(); }
  static void StepFader(t_TtlFader& fader);

 private:
  void StepCamera();
  // The camera placed at the stop (position and target), not moving, settled.
  void PlaceAtStop(int32_t nStop);
  // Starts a walk to the stop at the leg speed of the distance.
  void WalkTo(int32_t nStop);
  void SetSceneFlags(bool bClock, bool bVisible, bool bOverlay);
  void SetStateAndReady(int32_t nState);
  // The scene's folder again when it is not loaded.
  void RefreshSceneFolder();

  // Logo sequence.
  void StartLogos();
  bool StepLogos();
  void LoadLogo(int32_t nIndex);
  void FreeLogo(int32_t nIndex);
  void ReleaseLogos();
  void ReleaseCopyright();
  void DrawLogo(IDirect3DDevice9* pDevice, int x, int y);
  // The bank of the folder's file opened through the bank map; null when none.
  CImageBankHandle* OpenBank(const char* pszFile) const;
  bool TimedStepDone() const;

  // Opening movie.
  void OpenMovie(const std::string& strPath);
  bool PollMovie();
  void ReleaseMovie();

  uint8_t m_bySceneSource = 0;
  uint8_t m_bySceneStartFlag = 0;
  std::string m_strFolder;
  std::unique_ptr<CTtlBgData> m_pScene;
  bool m_bFirstSceneLoad = true;
  uint8_t m_bySceneSourceUsed = 0;
  bool m_bSceneClockRunning = false;
  bool m_bCameraMoving = false;
  bool m_bSceneVisible = false;
  bool m_bOverlayVisible = false;
  int32_t m_nStepCount = 0;
  int32_t m_nMusicId = -1;
  int32_t m_nSceneClock = 0;
  float m_fCamera[3] = {-3200.0f, 0.0f, 1.0f};
  float m_fTarget[3] = {-3200.0f, 0.0f, 1.0f};
  float m_fSpeed[3] = {1.0f, 1.0f, 1.0f};
  bool m_bSettled = false;
  int32_t m_nCurrentStop = 0;
  int32_t m_nTargetStop = 0;
  std::vector<std::array<float, 3>> m_Stops;
  float m_fLegSpeed = 0.0f;
  float m_fSavedLayer0ScaleY = 0.9f;
  float m_fSpeedUnit = 8.0f;
  float m_fFirstLegSpeed = 1.0f;
  t_TtlFader m_SceneFader;
  t_TtlFader m_OverlayFader;
  int32_t m_nState = kStart;
  bool m_bReady = false;
  uint32_t m_dwIdleStart = 0;
  uint32_t m_dwIdleRestartTime = 0;
  int32_t m_nRequest = 0;
  int32_t m_nLoginFailures = 0;
  uint32_t m_dwLoginFailureTime = 0;
  int32_t m_nMovieState = kMovieNone;
  std::unique_ptr<CVideoWindowMsgCallback> m_pMovie;
  std::string m_strMovieFile = "resource/mop.dat";
  int32_t m_nAttractRuns = 0;
  int32_t m_nLogoStep = 0;
  int32_t m_nLogoIndex = -1;
  uint32_t m_dwLogoDuration = 0;
  uint32_t m_dwLogoStepStart = 0;
  t_TtlFader m_LogoFader;
  t_TtlFader m_CurtainFader;
  int32_t m_nCurtainHold = 0;
  qvk::CNImage* m_pLogoImages[2] = {nullptr, nullptr};
  CImageBankHandle* m_pLogoBank = nullptr;
  int32_t m_nLogoIds[2] = {-1, -1};
  qvk::CNImage* m_pCopyrightImage = nullptr;
  CImageBankHandle* m_pCopyrightBank = nullptr;
  int32_t m_nCopyrightId = -1;
  CImageBankMap* m_pBankMap = nullptr;
};
