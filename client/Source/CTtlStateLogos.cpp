// The title state's attract logos, its copyright line and the opening movie.
#include "CGameInterfaceCl.h"
#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "CTtlBgData.h"
#include "CTtlState.h"
#include "CVideoWindowMsgCallback.h"
#include "MoviePlayback.h"

#include <Bas_GNStr.h>
#include <Gam_CNFileSys.h>
#include <ZivA_CNImage.h>
#include <ZivA_CNImageMap.h>

#include <win32.h>

namespace {

constexpr char kLogoBank[] = "ttlbl.bnd";
constexpr char kCopyrightBank[] = "ttlbe.bnd";
constexpr char kCopyrightName[] = "copyright.tga";
constexpr char kCopyrightFile[] = "title/tex/copyright.tga";
constexpr const char* kLogoNames[2] = {"cl_m1.tga", "cl_m2.tga"};
constexpr const char* kLogoFiles[2] = {"title/tex/cl_m1.tga", "title/tex/cl_m2.tga"};
// Display time of each logo in steps 3 and 7; the pause below times steps 5 and 9.
constexpr uint32_t kLogoShowMs = 3000;
constexpr uint32_t kLogoPauseMs = 2000;
// Steps a logo stays faded out before the next one.
constexpr int32_t kCurtainHoldSteps = 2;

// An image of the image map below the file system's root; null when there is none.
qvk::CNImage* LoadImage(const char* pszFile, const qvk::t_NDxTexParam* pParam) {
  if (g_pGameInterface == nullptr || g_pGameInterface->m_pImageMap == nullptr) return nullptr;
  const std::string path = g_pGameInterface->m_pFileSys != nullptr
                               ? g_pGameInterface->m_pFileSys->GetFullPathString(pszFile)
                               : std::string(pszFile);
  return g_pGameInterface->m_pImageMap->GetImage(path.c_str(), pParam, true, true);
}

void DropImage(qvk::CNImage*& pImage) {
  if (pImage != nullptr) pImage->Release();
  pImage = nullptr;
}

// Gives up one reference and clears the pointer, so a second call does nothing.
void DropBank(CImageBankHandle*& pBank) {
  if (pBank != nullptr) pBank->Release();
  pBank = nullptr;
}

}  // namespace

// A non-null image is not enough: it also needs its texture and the OK state before it may be
// drawn.
bool CTtlState::IsImageReady(const qvk::CNImage* pImage) {
  return pImage != nullptr && pImage->m_pTexture != nullptr && pImage->m_dwState == qvk::IMAGE_STATE_OK;
}

// Joins m_strFolder and the file name, then puts the result below the file system's root. Returns
// null without a bank map or when the path cannot be built. The caller has to release the handle.
CImageBankHandle* CTtlState::OpenBank(const char* pszFile) const {
  if (m_pBankMap == nullptr) return nullptr;
  char szPath[MAX_PATH];
  if (!qvk::NMakePath(szPath, MAX_PATH, m_strFolder.c_str(), pszFile)) return nullptr;
  const std::string full = g_pGameInterface != nullptr && g_pGameInterface->m_pFileSys != nullptr
                               ? g_pGameInterface->m_pFileSys->GetFullPathString(szPath)
                               : std::string(szPath);
  CImageBankHandle* pBank = nullptr;
  m_pBankMap->Open(&pBank, full.c_str(), false, false, true, true);
  return pBank;
}

// Prefers the bank and falls back to the loose image file only when no bank is held. If the bank
// cannot be opened again, the one already held stays in use.
void CTtlState::LoadCopyright() {
  m_nCopyrightId = -1;
  if (m_pBankMap != nullptr) {
    CImageBankHandle* pBank = OpenBank(kCopyrightBank);
    // Opening gave the handle already held, so the extra reference is returned and
    // m_pCopyrightBank keeps its own.
    if (pBank != nullptr && pBank == m_pCopyrightBank)
      pBank->Release();
    else if (pBank != nullptr) {
      DropBank(m_pCopyrightBank);
      m_pCopyrightBank = pBank;
    }
  }
  if (m_pCopyrightBank != nullptr) {
    m_nCopyrightId = m_pCopyrightBank->FindImage(kCopyrightName);
    if (m_nCopyrightId >= 0) m_pCopyrightBank->GetTexture(m_nCopyrightId, 0, true);
  } else if (m_pCopyrightImage == nullptr) {
    m_pCopyrightImage = LoadImage(kCopyrightFile, nullptr);
  }
}

// The image is freed while the bank is still held; dropping the bank first would leave nothing to
// free it through.
void CTtlState::ReleaseCopyright() {
  if (m_pCopyrightBank != nullptr) {
    m_pCopyrightBank->FreeImageByName(kCopyrightName);
    m_nCopyrightId = -1;
    DropBank(m_pCopyrightBank);
  }
  DropImage(m_pCopyrightImage);
}

// Puts the sequence at step 1 with no logo shown. The curtain starts to rise at once, while the
// logo stays at 0 until step 1 turns its fader.
void CTtlState::StartLogos() {
  m_nLogoStep = 1;
  m_nLogoIndex = -1;
  m_LogoFader.Set(1, 0.0f);
  m_CurtainFader.Set(0, 0.0f);
  m_nLogoIds[0] = m_nLogoIds[1] = -1;
  m_dwLogoDuration = kLogoPauseMs;
  m_nCurtainHold = 0;
  m_dwLogoStepStart = timeGetTime();
}

// Takes the logo from the open bank, or from a loose file when there is no bank. Step 1 calls this
// repeatedly, so the file branch loads only while the image is still null.
void CTtlState::LoadLogo(int32_t nIndex) {
  if (m_pLogoBank == nullptr) {
    if (m_pLogoImages[nIndex] == nullptr) {
      qvk::t_NDxTexParam param;
      param.Init(D3DFMT_A1R5G5B5, 0);
      m_pLogoImages[nIndex] = LoadImage(kLogoFiles[nIndex], &param);
    }
    return;
  }
  m_nLogoIds[nIndex] = m_pLogoBank->FindImage(kLogoNames[nIndex]);
  if (m_nLogoIds[nIndex] >= 0) m_pLogoBank->GetTexture(m_nLogoIds[nIndex], 0, true);
}

// Clears both sources, so it can be called for a logo that was never loaded or is already freed.
void CTtlState::FreeLogo(int32_t nIndex) {
  if (m_pLogoBank != nullptr && m_nLogoIds[nIndex] != -1) m_pLogoBank->FreeImage(m_nLogoIds[nIndex]);
  m_nLogoIds[nIndex] = -1;
  DropImage(m_pLogoImages[nIndex]);
}

// The logos go before the bank, because FreeLogo needs it to free their ids.
void CTtlState::ReleaseLogos() {
  m_nLogoStep = 0;
  FreeLogo(0);
  FreeLogo(1);
  DropBank(m_pLogoBank);
}

bool CTtlState::TimedStepDone() const {
  // Unsigned subtraction keeps the elapsed time right when the timer wraps: a start of 0xFFFFFF00
  // and a now of 0x100 give 512 ms.
  return timeGetTime() - m_dwLogoStepStart >= m_dwLogoDuration;
}

// Advances the sequence by at most one step per call. Each logo fades in, shows, fades out and
// pauses; then the curtain falls once the scene is loaded. Direction 0 raises a fader and 1 lowers
// it. True is returned once, from step 11.
bool CTtlState::StepLogos() {
  StepFader(m_LogoFader);
  StepFader(m_CurtainFader);
  // Steps 4 and 8 wait out a few steps with the logo gone before moving on.
  auto heldOut = [this]() {
    if (m_LogoFader.m_fValue > 0.0f) return false;
    // With a limit of 2 the counter passes on the third call at zero. Steps 3 and 7 reset it.
    return ++m_nCurtainHold > kCurtainHoldSteps;
  };
  auto timed = [this](int32_t nNext, uint32_t dwDuration) {
    m_nLogoStep = nNext;
    m_dwLogoStepStart = timeGetTime();
    m_dwLogoDuration = dwDuration;
  };
  switch (m_nLogoStep) {
    case 1:
      if (m_pBankMap != nullptr && m_pLogoBank == nullptr) m_pLogoBank = OpenBank(kLogoBank);
      LoadLogo(0);
      if (m_CurtainFader.m_fValue >= 1.0f) {
        m_nLogoStep = 2;
        m_LogoFader.m_dwDirection = 0;
        m_nLogoIndex = 0;
      }
      break;
    case 2:
    case 6:
      if (m_LogoFader.m_fValue >= 1.0f) timed(m_nLogoStep + 1, kLogoShowMs);
      break;
    case 3:
    case 7:
      if (TimedStepDone()) {
        ++m_nLogoStep;
        m_LogoFader.m_dwDirection = 1;
        m_nCurtainHold = 0;
      }
      break;
    case 4:
      if (heldOut()) {
        // The second logo is fetched at the start of the pause, which gives it 2000 ms before it
        // fades in.
        timed(5, kLogoPauseMs);
        FreeLogo(0);
        LoadLogo(1);
      }
      break;
    case 5:
      if (TimedStepDone()) {
        m_nLogoStep = 6;
        m_LogoFader.m_dwDirection = 0;
        m_nLogoIndex = 1;
      }
      break;
    case 8:
      if (heldOut()) {
        timed(9, kLogoPauseMs);
        FreeLogo(1);
        DropBank(m_pLogoBank);
        // The scene load begins during the last pause; step 9 then waits for both the time and the
        // load.
        LoadScene(m_bySceneSource, m_bySceneStartFlag);
      }
      break;
    case 9:
      if (TimedStepDone() && m_pScene != nullptr && m_pScene->IsLoaded()) {
        m_nLogoStep = 10;
        m_CurtainFader.m_dwDirection = 1;
      }
      break;
    case 10:
      if (m_CurtainFader.m_fValue == 0.0f) m_nLogoStep = 11;
      break;
    case 11:
      // Sets the step to 0, so later calls reach the default case and return false.
      ReleaseLogos();
      LoadScene(m_bySceneSource, m_bySceneStartFlag);
      ++m_nAttractRuns;
      return true;
    default:
      break;
  }
  return false;
}

// Does nothing while a movie is already held. The state leaves kMovieNone only when a holder was
// really created.
void CTtlState::OpenMovie(const std::string& strPath) {
  if (m_nMovieState != kMovieNone) return;
  m_pMovie = StartMovieHolder(strPath);
  if (m_pMovie != nullptr) m_nMovieState = kMovieOpened;
}

// Moves an opened movie on to playing and releases it when it fails or ends. True means no movie
// is left, including when there was none.
bool CTtlState::PollMovie() {
  if (m_pMovie == nullptr) return true;
  bool bOver = true;
  if (m_nMovieState == kMovieOpened) {
    bOver = m_pMovie->HasFailed();
    if (!bOver && m_pMovie->HasOpened()) m_nMovieState = kMoviePlaying;
  } else if (m_nMovieState == kMoviePlaying || m_nMovieState == kMovieStopRequested) {
    bOver = !m_pMovie->IsPlaying();
  }
  if (bOver) ReleaseMovie();
  return bOver;
}

void CTtlState::ReleaseMovie() {
  DropMovieHolder(m_pMovie);
  m_nMovieState = kMovieNone;
}

// Only asks the player to stop; PollMovie releases the movie once it no longer plays. A movie
// still opening cannot be skipped and gives false, while repeated calls after a stop request give
// true without asking again.
bool CTtlState::SkipMovie() {
  if (m_pMovie != nullptr && m_nMovieState == kMoviePlaying) {
    StopMoviePlayer(m_pMovie.get());
    m_nMovieState = kMovieStopRequested;
  }
  return m_nMovieState == kMovieStopRequested;
}
