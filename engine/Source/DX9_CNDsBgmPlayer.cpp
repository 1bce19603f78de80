/*
 * Plays one sound file at a time through a DirectShow filter graph, on the default audio device or
 * on one picked by its friendly name. Open builds the graph, queries the control interfaces from
 * it, adds the chosen renderer and renders the file; until that succeeds the playback calls do
 * nothing. Each interface is held as its own reference, and Release drops them together. COM must
 * already be initialised on the calling thread.
 */
#include "DX9_CNDsBgmPlayer.h"

#include "Bas_GNStr.h"
#include "Dx8_NVolume.h"
#include "Sys_CustomAssert.h"

#include <objbase.h>

#include <string>

namespace qvk {
namespace {

constexpr int kRendererChars = 127;
// DirectShow positions count in units of 100 nanoseconds, so Seek turns 1500 ms into 15000000.
constexpr LONGLONG kUnitsPerMs = 10000;

// The friendly name of a device moniker, or empty.
std::u16string FriendlyName(IMoniker* pMoniker) {
  IPropertyBag* pBag = nullptr;
  std::u16string strName;
  if (FAILED(pMoniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(&pBag))))
    return strName;
  VARIANT var;
  VariantInit(&var);
  if (SUCCEEDED(pBag->Read(u"FriendlyName", &var, nullptr)) && var.vt == VT_BSTR && var.bstrVal != nullptr)
    strName = var.bstrVal;
  VariantClear(&var);
  pBag->Release();
  return strName;
}

// The first audio renderer of that name, bound to a filter.
IBaseFilter* FindRenderer(const std::u16string& strWanted) {
  ICreateDevEnum* pDevices = nullptr;
  if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                              reinterpret_cast<void**>(&pDevices))))
    return nullptr;
  IEnumMoniker* pList = nullptr;
  IBaseFilter* pFilter = nullptr;
  // An empty category yields S_FALSE, which would pass SUCCEEDED without giving an enumerator,
  // hence the exact test for S_OK.
  if (pDevices->CreateClassEnumerator(CLSID_AudioRendererCategory, &pList, 0) == S_OK) {
    IMoniker* pMoniker = nullptr;
    while (pFilter == nullptr && pList->Next(1, &pMoniker, nullptr) == S_OK) {
      // A device with the right name that cannot be bound leaves pFilter null, so the search goes
      // on to the next one.
      if (FriendlyName(pMoniker) == strWanted &&
          FAILED(
              pMoniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&pFilter))))
        pFilter = nullptr;
      pMoniker->Release();
    }
    pList->Release();
  }
  pDevices->Release();
  return pFilter;
}

}  // namespace

// On success the caller owns a reference to *ppFilter besides the one the graph takes; on failure
// *ppFilter stays null.
HRESULT NDsAddRenderer(IGraphBuilder* pGraph, const char* pszRenderer, IBaseFilter** ppFilter) {
  *ppFilter = nullptr;
  if (pszRenderer == nullptr || *pszRenderer == '\0') return E_FAIL;
  char16_t szWide[kRendererChars + 1] = {};
  // The length -1 converts the terminator too, so a name that does not fit in 127 characters with
  // it fails instead of being cut.
  if (MultiByteToWideChar(CP_ACP, 0, pszRenderer, -1, szWide, kRendererChars) <= 0) return E_FAIL;
  IBaseFilter* pFilter = FindRenderer(szWide);
  if (pFilter == nullptr) return E_FAIL;
  const HRESULT hr = pGraph->AddFilter(pFilter, szWide);
  if (FAILED(hr)) {
    pFilter->Release();
    return hr;
  }
  *ppFilter = pFilter;
  return S_OK;
}

CNDsBgmPlayer::~CNDsBgmPlayer() {
  if (m_pGraph != nullptr) {
    Stop();
    Sleep(1);
  }
  Release();
}

bool CNDsBgmPlayer::Open(const char* pszPath, const char* pszRenderer) {
  if (m_pGraph != nullptr) Stop();
  Release();
  char16_t szPath[MAX_PATH] = {};
  if (pszPath == nullptr || MultiByteToWideChar(CP_ACP, 0, pszPath, -1, szPath, MAX_PATH) <= 0) return false;
  // The chain stops at the first failure, and Release then drops whatever was obtained. The
  // renderer must be in the graph before RenderFile, which tries filters already present before it
  // adds others. Null means the default device, but an empty name fails, since NDsAddRenderer
  // rejects it.
  const bool bOpen =
      SUCCEEDED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                 reinterpret_cast<void**>(&m_pGraph))) &&
      SUCCEEDED(m_pGraph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&m_pControl))) &&
      SUCCEEDED(m_pGraph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&m_pEvent))) &&
      SUCCEEDED(m_pGraph->QueryInterface(IID_IBasicAudio, reinterpret_cast<void**>(&m_pAudio))) &&
      SUCCEEDED(m_pGraph->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&m_pSeeking))) &&
      (pszRenderer == nullptr || SUCCEEDED(SetRenderer(pszRenderer))) &&
      SUCCEEDED(m_pGraph->RenderFile(szPath, nullptr)) && IsAudioOnly();
  if (!bOpen) Release();
  return bOpen;
}

void CNDsBgmPlayer::Run() {
  if (m_pControl != nullptr) m_pControl->Run();
}

void CNDsBgmPlayer::Stop() {
  if (m_pGraph == nullptr) return;
  // -10000 is full silence in DirectShow, so a later Run stays mute until SetVolume is called.
  if (m_pAudio != nullptr) m_pAudio->put_Volume(-10000);
  if (m_pControl != nullptr) m_pControl->Stop();
}

int CNDsBgmPlayer::GetPlayState() {
  if (m_pEvent == nullptr) return NBGM_PLAY_NONE;
  LONG lCode = 0;
  // A timeout of 0 makes this a poll; while the graph is still playing it returns E_ABORT, which
  // falls through to the running state.
  const HRESULT hr = m_pEvent->WaitForCompletion(0, &lCode);
  if (hr == S_OK) return NBGM_PLAY_END;
  if (hr == VFW_E_WRONG_STATE) return NBGM_PLAY_NONE;
  return NBGM_PLAY_RUNNING;
}

void CNDsBgmPlayer::Seek(uint64_t qwMilliseconds) {
  if (m_pSeeking == nullptr) return;
  LONGLONG llPosition = static_cast<LONGLONG>(qwMilliseconds) * kUnitsPerMs;
  m_pSeeking->SetPositions(&llPosition, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
}

void CNDsBgmPlayer::SetVolume(float fVolume) {
  if (m_pAudio != nullptr) m_pAudio->put_Volume(NSeVolumeToAttenuation(fVolume));
}

bool CNDsBgmPlayer::IsAudioOnly() {
  if (m_pGraph == nullptr) return false;
  IBasicVideo* pVideo = nullptr;
  if (FAILED(m_pGraph->QueryInterface(IID_IBasicVideo, reinterpret_cast<void**>(&pVideo)))) return true;
  LONG lWidth = 0;
  // A graph may offer IBasicVideo even for plain sound, so the test is whether a width can be
  // read.
  const bool bAudioOnly = FAILED(pVideo->get_VideoWidth(&lWidth));
  pVideo->Release();
  return bAudioOnly;
}

HRESULT CNDsBgmPlayer::SetRenderer(const char* pszRenderer) {
  NDsRelease(m_pRenderFilter);
  if (pszRenderer == nullptr) return E_FAIL;
  return NDsAddRenderer(m_pGraph, pszRenderer, &m_pRenderFilter);
}

void CNDsBgmPlayer::Release() {
  NDsRelease(m_pRenderFilter);
  NDsRelease(m_pSeeking);
  NDsRelease(m_pAudio);
  NDsRelease(m_pEvent);
  NDsRelease(m_pControl);
  NDsRelease(m_pGraph);
}

}  // namespace qvk
