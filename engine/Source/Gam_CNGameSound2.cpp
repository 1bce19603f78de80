/*
 * Creates the sound device, effect manager and music manager, and passes calls on to them. Create
 * expects all three to be null, so Term must come between two calls to it. Playback and update
 * calls check for a missing manager and can be made before Create or after Term.
 */
#include "Gam_CNGameSound2.h"

#include "DX9_CNDsBgmManager.h"
#include "Dx8_CBaseSound.h"
#include "Dx8_CNSeManager2.h"
#include "Sys_CustomAssert.h"

namespace qvk {
namespace {

// Takes the pointer by reference so that the member itself becomes null, which lets Term run again
// from the destructor.
template <class T>
void Destroy(T*& p) {
  delete p;
  p = nullptr;
}

}  // namespace

CNGameSound2::~CNGameSound2() {
  Term();
}

bool CNGameSound2::Create(HINSTANCE hInstance, HWND hWnd, int nMaxSE, int nDevice) {
  NASSERT(m_pBgmManager == 0);
  NASSERT(m_pBaseSound == 0);
  NASSERT(m_pSeManager == 0);
  // A device that cannot be set up leaves the effects silent; nothing else changes.
  m_pBaseSound = new CBaseSound;
  m_pBaseSound->Init(hInstance, hWnd, NSOUND_CHANNELS, NSOUND_RATE, NSOUND_BITS, nDevice);
  m_pSeManager = new CNSeManager2(nMaxSE, NSOUND_CACHE_ENTRIES, NSOUND_CACHE_BYTES);
  m_pBgmManager = new CNDsBgmManager;
  // Only a device number above 0 is named to the music manager; otherwise no device is set on it.
  if (nDevice > 0) {
    m_strDeviceDescription = m_pBaseSound->GetDeviceDescription();
    m_pBgmManager->SetAudioDevice(m_strDeviceDescription.c_str());
  }
  m_hInstance = hInstance;
  m_hWnd = hWnd;
  m_nMaxSE = nMaxSE;
  m_nDevice = nDevice;
  return true;
}

void CNGameSound2::UpdateFrame() {
  if (m_pBgmManager != nullptr) m_pBgmManager->Update();
  if (m_pSeManager != nullptr) m_pSeManager->Update();
}

void CNGameSound2::Term() {
  // Everything is shut down before anything is deleted, with the base sound object last in both
  // rounds.
  if (m_pBgmManager != nullptr) m_pBgmManager->StopAll();
  if (m_pSeManager != nullptr) m_pSeManager->Term();
  if (m_pBaseSound != nullptr) m_pBaseSound->Term();
  Destroy(m_pBgmManager);
  Destroy(m_pSeManager);
  Destroy(m_pBaseSound);
  m_hInstance = nullptr;
  m_hWnd = nullptr;
  m_nMaxSE = 0;
  m_nDevice = 0;
}

// Returns the number that was started, or -1 if there is no manager or Play fails.
int32_t CNGameSound2::PlayBgm(int32_t nNumber, bool bFadeIn) {
  if (m_pBgmManager == nullptr) return -1;
  return m_pBgmManager->Play(nNumber, bFadeIn, NVOLUME_FULL) ? nNumber : -1;
}

int32_t CNGameSound2::PlayBgmByName(const char* pszName, bool bFadeIn) {
  if (m_pBgmManager == nullptr) return -1;
  const int nNumber = m_pBgmManager->FindBgmByName(pszName);
  return nNumber < 0 ? -1 : PlayBgm(nNumber, bFadeIn);
}

bool CNGameSound2::FadeOutAllBgm() {
  if (m_pBgmManager != nullptr) m_pBgmManager->FadeOutAll();
  return true;
}

bool CNGameSound2::StopAllBgm() {
  if (m_pBgmManager != nullptr) m_pBgmManager->StopAll();
  return true;
}

}  // namespace qvk
