/*
 * Plays sounds through DirectSound from a fixed table of numbered records. Init must succeed in
 * creating the device first; AllocBuffer or AllocBufferMem then claims a record, LoadBuffer turns
 * its wave data into a sound buffer, and the playing methods work on the loaded record until
 * ReleaseBuffer empties it. Two flags carry this state: m_bInfoAlloc marks a claimed record,
 * m_bSndBufAlloc one that owns DirectSound objects. Without a 3D listener the class still works,
 * with sounds loaded and played as plain ones.
 */
#include "Dx8_CBaseSound.h"

#include "Bas_GNStr.h"
#include "Dx8_NRiffWave.h"
#include "Sys_CNFile.h"
#include "Sys_CustomAssert.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>

namespace {

// The listener can only be obtained from a primary buffer that has 3D control, so losing that flag
// means losing 3D sound.
constexpr DWORD kPrimaryFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRL3D;
// DirectSound does not accept pan and 3D control on the same buffer, hence two sets of flags for
// secondary buffers. DSBCAPS_LOCDEFER leaves the choice of hardware or software mixing until the
// sound is played.
constexpr DWORD kPlainFlags = DSBCAPS_LOCDEFER | DSBCAPS_CTRLFX | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN;
constexpr DWORD k3DFlags = DSBCAPS_LOCDEFER | DSBCAPS_CTRLFX | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRL3D;
constexpr int kOpenTries = 31;
// Short sounds get at least this much of a second of buffer.
constexpr float kMinBufferSeconds = 0.15f;

// Clears the pointer after the release, so a second call on the same field does nothing.
template <class T>
void SafeRelease(T*& p) {
  if (p != nullptr) p->Release();
  p = nullptr;
}

// The last reference is expected to go.
template <class T>
void ReleaseLast(T*& p) {
  if (p == nullptr) return;
  const ULONG ref = p->Release();
  NASSERT(ref == 0);
  p = nullptr;
}

// Derives the dependent fields from the three basic ones: 16-bit stereo at 44100 Hz gives a block
// of 4 bytes and 176400 bytes per second.
WAVEFORMATEX PcmFormat(int nChannels, int nSamplesPerSec, int nBitsPerSample) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = static_cast<WORD>(nChannels);
  f.nSamplesPerSec = static_cast<DWORD>(nSamplesPerSec);
  f.wBitsPerSample = static_cast<WORD>(nBitsPerSample);
  f.nBlockAlign = static_cast<WORD>(nBitsPerSample / 8 * nChannels);
  f.nAvgBytesPerSec = f.nBlockAlign * f.nSamplesPerSec;
  return f;
}

// The whole file, read with up to 31 tries to open it; null when it fails.
std::unique_ptr<BYTE[]> ReadWholeFile(const char* pszName, uint32_t* pSize) {
  qvk::CNFile file;
  // Sleeps after every second failed try, so a file that stays unavailable costs 15 sleeps of 1 ms
  // or more before the method gives up.
  for (int nTry = 0; nTry < kOpenTries && !file.OpenRead(pszName); ++nTry)
    if (nTry % 2 == 1) Sleep(1);
  if (!file.IsOpen()) return nullptr;
  const DWORD dwSize = file.GetSize(nullptr);
  if (dwSize == INVALID_FILE_SIZE) return nullptr;
  // An empty file still gets one byte, because a null result is how callers recognise a failure.
  std::unique_ptr<BYTE[]> pImage(new (std::nothrow) BYTE[dwSize ? dwSize : 1]);
  if (!pImage) return nullptr;
  DWORD dwRead = 0;
  const bool bRead = file.Read(pImage.get(), dwSize, &dwRead);
  NASSERT(bRead && dwRead == dwSize);
  // A short read counts as a failure, and *pSize is left as it was.
  if (!bRead || dwRead != dwSize) return nullptr;
  *pSize = dwSize;
  return pImage;
}

// One effect mask bit: its class and where its object is kept.
struct t_EffectBit {
  uint32_t dwBit;
  const GUID& guidClass;
  const IID& iid;
  // Writes the fetched object into the matching field; a plain function pointer lets effects with
  // different interface types share one table.
  void (*pStore)(CBaseSound::t_SoundBuffer&, void*);
};

// Keeps an effect object in its field of the record.
template <auto Field>
void Store(CBaseSound::t_SoundBuffer& record, void* pObject) {
  // The cast from void* is valid only if the object was requested with the interface id that
  // belongs to this field, so the id and the field in a table row must match.
  record.*Field = static_cast<std::remove_reference_t<decltype(record.*Field)>>(pObject);
}

}  // namespace

CBaseSound::CBaseSound() = default;

// The second call matters after an Init that listed devices but created none, as Term does nothing
// in that case. After a full Term the list is already empty and the call is harmless.
CBaseSound::~CBaseSound() {
  if (m_lpDS != nullptr) Term();
  FreeDevices();
}

// Callback for DirectSoundEnumerateA, with the object passed through lpContext. It stores its own
// copy of the GUID, which FreeDevices deletes; a null GUID, as reported for the default driver, is
// kept as null. Returning FALSE once the limit is reached ends the enumeration.
BOOL CBaseSound::EnumDevice(LPGUID lpGuid, LPCSTR lpcstrDescription, LPCSTR lpcstrModule, LPVOID lpContext) {
  auto* pThis = static_cast<CBaseSound*>(lpContext);
  GUID* pGuid = lpGuid ? new GUID(*lpGuid) : nullptr;
  pThis->m_Devices.push_back(
      {pGuid, lpcstrDescription ? lpcstrDescription : "", lpcstrModule ? lpcstrModule : ""});
  pThis->m_nDeviceCount = static_cast<int>(pThis->m_Devices.size());
  return pThis->m_nDeviceCount < NBSOUND_DEVICE_MAX;
}

void CBaseSound::FreeDevices() {
  for (t_Device& device : m_Devices) delete device.pGuid;
  m_Devices.clear();
  m_nDeviceCount = 0;
}

int CBaseSound::Init(HINSTANCE, HWND hWnd, int nChannels, int nSamplesPerSec, int nBitsPerSample,
                     int nDevice) {
  // Starts from an empty list, so a repeated Init does not collect the same devices twice.
  FreeDevices();
  DirectSoundEnumerateA(EnumDevice, this);
  if (nDevice < 0 || nDevice >= m_nDeviceCount) {
    NASSERT(nDevice >= 0 && nDevice < m_nDeviceCount);
    nDevice = 0;
  }
  m_nDeviceIndex = nDevice;
  // DirectSound reports the default driver as an entry of its own ahead of the real devices, so
  // one entry alone means there is no hardware.
  if (m_nDeviceCount < 2) return NBSOUND_INIT_NO_HARDWARE;
  // Index 0 is the default driver, and index 1 is opened the same way, with a null GUID; from
  // index 2 on the stored GUID is used.
  const GUID* pGuid = nDevice <= 1 ? nullptr : m_Devices[nDevice].pGuid;
  if (FAILED(DirectSoundCreate8(pGuid, &m_lpDS, nullptr))) {
    m_lpDS = nullptr;
    return NBSOUND_INIT_CREATE;
  }
  // Setting the primary buffer's format in CreatePrimary needs a cooperative level above normal,
  // so this comes first.
  m_lpDS->SetCooperativeLevel(hWnd, DSSCL_EXCLUSIVE);
  if (!CreatePrimary(nChannels, nSamplesPerSec, nBitsPerSample)) {
    SafeRelease(m_lpDS);
    return NBSOUND_INIT_PRIMARY;
  }
  // On failure the device and the primary buffer stay alive. The null listener then makes
  // LoadBuffer fall back to plain mode and Play3D to Play.
  if (FAILED(
          m_pPrimary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&m_pListener)))) {
    m_pListener = nullptr;
    return NBSOUND_INIT_NO_LISTENER;
  }
  m_pListener->SetDistanceFactor(1.0f, DS3D_DEFERRED);
  m_pListener->SetRolloffFactor(1.0f, DS3D_DEFERRED);
  m_pListener->CommitDeferredSettings();
  return NBSOUND_INIT_OK;
}

bool CBaseSound::CreatePrimary(int nChannels, int nSamplesPerSec, int nBitsPerSample) {
  // A primary buffer must be described with size 0 and no format; the format is set after its
  // creation.
  DSBUFFERDESC desc{DSBUFFERDESC_SIZE, kPrimaryFlags, 0, 0, nullptr, {}};
  if (FAILED(m_lpDS->CreateSoundBuffer(&desc, &m_pPrimary, nullptr))) {
    // The second try gives up 3D control to have sound at all; Init then finds no listener and
    // reports that.
    desc.dwFlags = kPrimaryFlags & ~DSBCAPS_CTRL3D;
    if (FAILED(m_lpDS->CreateSoundBuffer(&desc, &m_pPrimary, nullptr))) {
      m_pPrimary = nullptr;
      return false;
    }
  }
  const WAVEFORMATEX format = PcmFormat(nChannels, nSamplesPerSec, nBitsPerSample);
  m_pPrimary->SetFormat(&format);
  return true;
}

// Releases in order of dependence: the sound buffers, the listener, the primary buffer and the
// device last. ReleaseLast asserts that nobody else still holds a reference.
void CBaseSound::Term() {
  if (m_lpDS == nullptr) return;
  ReleaseGroup(NBSOUND_ANY);
  ReleaseLast(m_pListener);
  ReleaseLast(m_pPrimary);
  ReleaseLast(m_lpDS);
  FreeDevices();
}

const char* CBaseSound::GetDeviceDescription() const {
  // Index 0, the default driver, yields an empty string just like an index out of range.
  if (m_nDeviceIndex <= 0 || m_nDeviceIndex >= m_nDeviceCount) return "";
  return m_Devices[m_nDeviceIndex].strDescription.c_str();
}

// Claims a record and reports its number; nothing is read from disk until LoadBuffer. NBSOUND_ANY
// asks for a search, and bFindAnother allows one when the wanted record is taken. Without
// bFindAnother the given number is used as it is.
int CBaseSound::AllocBuffer(bool bFindAnother, uint16_t tyBuffNo, const char* pszFile, uint16_t* lpAllocNo) {
  if (m_lpDS == nullptr) return NBSOUND_NO_DEVICE;
  uint16_t no = tyBuffNo;
  if (tyBuffNo == NBSOUND_ANY || (bFindAnother && tyBuffNo < NBSOUND_BUFFER_MAX &&
                                  (m_Buffer[tyBuffNo].m_bInfoAlloc || m_Buffer[tyBuffNo].m_bSndBufAlloc))) {
    no = FindFreeBuffer();
    if (no == NBSOUND_ANY) return NBSOUND_NO_FREE;
  }
  // Must come before the table is indexed, since a number given by the caller has not been checked
  // up to here.
  if (no >= NBSOUND_BUFFER_MAX) return NBSOUND_RANGE;
  NASSERT(lpAllocNo != 0);
  if (lpAllocNo != nullptr) *lpAllocNo = no;
  t_BufferRecord& record = m_Buffer[no];
  // Without a file name the number is chosen but the record is not marked as claimed.
  // AllocBufferMem relies on this and sets the flags itself.
  if (pszFile == nullptr) {
    record.m_szName[0] = '\0';
    return NBSOUND_OK;
  }
  record.m_bInfoAlloc = true;
  record.m_bFromMemory = false;
  qvk::NStrCopy(record.m_szName, pszFile, MAX_PATH);
  return NBSOUND_OK;
}

int CBaseSound::AllocBufferMem(bool bFindAnother, uint16_t tyBuffNo, const BYTE* pImage, uint32_t nImageSize,
                               uint16_t* lpAllocNo) {
  // A local number is used because AllocBuffer asserts on a null pointer, while lpAllocNo may be
  // null here.
  uint16_t no = 0;
  const int result = AllocBuffer(bFindAnother, tyBuffNo, nullptr, &no);
  if (result != NBSOUND_OK) return result;
  if (lpAllocNo != nullptr) *lpAllocNo = no;
  t_BufferRecord& record = m_Buffer[no];
  record.m_bInfoAlloc = true;
  record.m_bFromMemory = true;
  // Only the pointer is kept, so the caller's image must stay valid until LoadBuffer has copied
  // the samples into the sound buffer.
  record.m_pImage = pImage;
  record.m_nImageSize = nImageSize;
  return NBSOUND_OK;
}

// Takes a claimed record that has no sound buffer yet. On failure the record stays claimed, so the
// caller can try again or give it back with FreeRecord.
int CBaseSound::LoadBuffer(uint16_t tyBuffNo, uint32_t dwMode, uint32_t dwGroup, uint32_t dwEffectMask) {
  if (m_lpDS == nullptr || tyBuffNo >= NBSOUND_BUFFER_MAX) return NBSOUND_LOAD_FAILED;
  // 3D buffers are of no use without a listener, so the mode is lowered here and the lowered value
  // is what the record stores.
  if (m_pListener == nullptr) dwMode = NBSOUND_MODE_PLAIN;
  t_BufferRecord& record = m_Buffer[tyBuffNo];
  NASSERT(m_Buffer[tyBuffNo].m_bInfoAlloc);
  NASSERT(!m_Buffer[tyBuffNo].m_bSndBufAlloc);
  if (!record.m_bInfoAlloc || record.m_bSndBufAlloc) return NBSOUND_LOAD_FAILED;
  // Owns the file's bytes until the method ends, which is long enough for MakeBuffer to copy the
  // samples.
  std::unique_ptr<BYTE[]> pRead;
  const BYTE* pImage = record.m_pImage;
  uint32_t nImageSize = record.m_nImageSize;
  if (!record.m_bFromMemory) {
    pRead = ReadWholeFile(record.m_szName, &nImageSize);
    pImage = pRead.get();
  }
  if (pImage == nullptr || !MakeBuffer(tyBuffNo, dwMode, dwEffectMask, pImage, nImageSize))
    return NBSOUND_LOAD_FAILED;
  record.m_dwMode = dwMode;
  record.m_dwGroup = dwGroup;
  record.m_dwEffectMask = dwEffectMask;
  // Set once the buffer exists, because this flag is what lets CheckPlayable hand the record to
  // the playing methods.
  record.m_bSndBufAlloc = true;
  return NBSOUND_OK;
}

// Builds everything in a local t_SoundBuffer and copies it to the record at the end, so a failure
// on the way leaves the record's buffer fields unchanged.
bool CBaseSound::MakeBuffer(uint16_t tyBuffNo, uint32_t dwMode, uint32_t dwEffectMask, const BYTE* pImage,
                            uint32_t nImageSize) {
  t_BufferRecord& record = m_Buffer[tyBuffNo];
  qvk::t_NRiffWave wave;
  if (!qvk::NReadRiffWave(pImage, nImageSize, record.m_szName, &wave)) return false;
  const bool b3D = dwMode == NBSOUND_MODE_3D;
  // DirectSound accepts only mono sound in a 3D buffer.
  if (b3D && wave.nChannels > 1) return false;
  // DirectSound refuses effects on buffers shorter than 150 ms. For 16-bit stereo at 44100 Hz the
  // minimum is 176400 * 0.15 = 26460 bytes; a shorter sound is padded with silence.
  const float fMinBytes = (wave.wBitsPerSample / 8 * static_cast<float>(wave.nSamplesPerSec)) *
                          wave.nChannels * kMinBufferSeconds;
  const uint32_t nLength = std::max(wave.nDataSize, static_cast<uint32_t>(fMinBytes));
  WAVEFORMATEX format = PcmFormat(wave.nChannels, static_cast<int>(wave.nSamplesPerSec), wave.wBitsPerSample);
  // The block size stated in the wave data replaces the computed one, and the byte rate must
  // follow it.
  format.nBlockAlign = wave.nBlockAlign;
  format.nAvgBytesPerSec = wave.nBlockAlign * wave.nSamplesPerSec;
  DSBUFFERDESC desc{DSBUFFERDESC_SIZE, b3D ? k3DFlags : kPlainFlags, nLength, 0, &format, DS3DALG_DEFAULT};
  IDirectSoundBuffer* pFirst = nullptr;
  if (FAILED(m_lpDS->CreateSoundBuffer(&desc, &pFirst, nullptr))) {
    // Second try with software mixing; DSBCAPS_LOCDEFER has to go, as it cannot be combined with a
    // fixed location.
    desc.dwFlags = (desc.dwFlags & ~DSBCAPS_LOCDEFER) | DSBCAPS_LOCSOFTWARE;
    if (FAILED(m_lpDS->CreateSoundBuffer(&desc, &pFirst, nullptr))) return false;
  }
  t_SoundBuffer sound;
  const HRESULT hr =
      pFirst->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&sound.m_pDSBuffer));
  // The queried interface holds its own reference, so the first one is dropped whether or not the
  // query worked.
  pFirst->Release();
  // The 3D query runs only if the first one succeeded, so m_pDSBuffer is not null there.
  // ReleaseSoundBuffer copes with the fields that are still empty.
  if (FAILED(hr) || (b3D && FAILED(sound.m_pDSBuffer->QueryInterface(
                                IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&sound.m_pDS3DBuffer))))) {
    ReleaseSoundBuffer(&sound);
    return false;
  }
  // Done before the lock, because SetFX needs a buffer that is neither locked nor playing.
  SetEffects(sound.m_pDSBuffer, dwMode, dwEffectMask, &sound);
  // Volumes are attenuations in hundredths of a decibel, so 0 is full volume, not silence.
  if (!b3D) sound.m_pDSBuffer->SetVolume(0);
  void* pLocked = nullptr;
  DWORD dwLocked = 0;
  if (FAILED(
          sound.m_pDSBuffer->Lock(0, nLength, &pLocked, &dwLocked, nullptr, nullptr, DSBLOCK_ENTIREBUFFER))) {
    ReleaseSoundBuffer(&sound);
    return false;
  }
  // Silence behind the samples: 0x80 is the zero of 8-bit sound.
  std::memset(pLocked, wave.wBitsPerSample == 8 ? 0x80 : 0, dwLocked);
  // Copies no more than was locked, and leaves the padding behind a short sound silent.
  std::memcpy(pLocked, wave.pData, std::min<DWORD>(wave.nDataSize, dwLocked));
  sound.m_pDSBuffer->Unlock(pLocked, dwLocked, nullptr, 0);
  record.m_SoundBuffer = sound;
  record.m_dwDataOffset = wave.nDataOffset;
  record.m_dwBufferBytes = nLength;
  record.m_dwDataBytes = wave.nDataSize;
  return true;
}

void CBaseSound::SetEffects(IDirectSoundBuffer8* pBuffer, uint32_t dwMode, uint32_t dwMask,
                            t_SoundBuffer* pRecord) {
  using S = t_SoundBuffer;
  const bool b3D = dwMode == NBSOUND_MODE_3D;
  // The reverb bit has two meanings: the I3DL2 effect for 3D buffers and the Waves effect for
  // plain ones, each kept in a field of its own.
  const t_EffectBit bits[] = {
      {NBSOUND_FX_CHORUS, GUID_DSFX_STANDARD_CHORUS, IID_IDirectSoundFXChorus8, Store<&S::m_pChorus>},
      {NBSOUND_FX_COMPRESSOR, GUID_DSFX_STANDARD_COMPRESSOR, IID_IDirectSoundFXCompressor8,
       Store<&S::m_pCompressor>},
      {NBSOUND_FX_DISTORTION, GUID_DSFX_STANDARD_DISTORTION, IID_IDirectSoundFXDistortion8,
       Store<&S::m_pDistortion>},
      {NBSOUND_FX_ECHO, GUID_DSFX_STANDARD_ECHO, IID_IDirectSoundFXEcho8, Store<&S::m_pEcho>},
      {NBSOUND_FX_FLANGER, GUID_DSFX_STANDARD_FLANGER, IID_IDirectSoundFXFlanger8, Store<&S::m_pFlanger>},
      {NBSOUND_FX_GARGLE, GUID_DSFX_STANDARD_GARGLE, IID_IDirectSoundFXGargle8, Store<&S::m_pGargle>},
      {NBSOUND_FX_PARAMEQ, GUID_DSFX_STANDARD_PARAMEQ, IID_IDirectSoundFXParamEq8, Store<&S::m_pParamEq>},
      b3D ? t_EffectBit{NBSOUND_FX_REVERB, GUID_DSFX_STANDARD_I3DL2REVERB, IID_IDirectSoundFXI3DL2Reverb8,
                        Store<&S::m_pI3DL2Reverb>}
          : t_EffectBit{NBSOUND_FX_REVERB, GUID_DSFX_WAVES_REVERB, IID_IDirectSoundFXWavesReverb8,
                        Store<&S::m_pWavesReverb>},
  };
  NASSERT(pRecord->m_pChorus == 0 && pRecord->m_pEcho == 0 && pRecord->m_pWavesReverb == 0);
  // Has room for one description per table row, so the count cannot pass its end.
  DSEFFECTDESC descs[std::size(bits)];
  DWORD count = 0;
  for (const t_EffectBit& bit : bits)
    if ((dwMask & bit.dwBit) != 0) descs[count++] = DSEFFECTDESC{DSEFFECTDESC_SIZE, 0, bit.guidClass, 0, 0};
  if (count == 0) return;
  pBuffer->SetFX(count, descs, nullptr);
  // The objects can be fetched only after SetFX has created them. An effect that is not available
  // leaves its field null, which ReleaseSoundBuffer accepts.
  for (const t_EffectBit& bit : bits) {
    if ((dwMask & bit.dwBit) == 0) continue;
    void* pObject = nullptr;
    // Index 0 is enough, since a class occurs at most once in the chain.
    if (SUCCEEDED(pBuffer->GetObjectInPath(bit.guidClass, 0, bit.iid, &pObject)))
      bit.pStore(*pRecord, pObject);
  }
}

// Gives up the effects and the 3D interface before the buffer they belong to, and leaves the
// fields null.
void CBaseSound::ReleaseSoundBuffer(t_SoundBuffer* p) {
  SafeRelease(p->m_pChorus);
  SafeRelease(p->m_pCompressor);
  SafeRelease(p->m_pDistortion);
  SafeRelease(p->m_pEcho);
  SafeRelease(p->m_pFlanger);
  SafeRelease(p->m_pGargle);
  SafeRelease(p->m_pI3DL2Reverb);
  SafeRelease(p->m_pParamEq);
  SafeRelease(p->m_pWavesReverb);
  SafeRelease(p->m_pDS3DBuffer);
  SafeRelease(p->m_pDSBuffer);
}

// Common guard of the methods that touch a loaded buffer. The range is tested before the table is
// indexed, and NBSOUND_OK guarantees a device and a record marked as loaded.
int CBaseSound::CheckPlayable(uint16_t tyBuffNo) const {
  if (m_lpDS == nullptr) return NBSOUND_NO_DEVICE;
  if (tyBuffNo >= NBSOUND_BUFFER_MAX) return NBSOUND_RANGE;
  if (!m_Buffer[tyBuffNo].m_bSndBufAlloc) return NBSOUND_NO_BUFFER;
  return NBSOUND_OK;
}

// Restores a lost buffer and reports NBSOUND_RESTORED, so the caller learns that its request was
// not carried out and can repeat it.
int CBaseSound::Restored(uint16_t tyBuffNo) {
  RestoreBuffer(tyBuffNo);
  return NBSOUND_RESTORED;
}

int CBaseSound::Play(DWORD dwFlags, uint16_t tyBuffNo) {
  if (const int result = CheckPlayable(tyBuffNo); result != NBSOUND_OK) return result;
  IDirectSoundBuffer8* pBuffer = m_Buffer[tyBuffNo].m_SoundBuffer.m_pDSBuffer;
  // Play on a running buffer would just continue, so stopping and rewinding makes the sound start
  // from its beginning.
  pBuffer->Stop();
  pBuffer->SetCurrentPosition(0);
  if (pBuffer->Play(0, 0, dwFlags) == DSERR_BUFFERLOST) return Restored(tyBuffNo);
  return NBSOUND_OK;
}

int CBaseSound::Play3D(DWORD dwFlags, uint16_t tyBuffNo, const DS3DBUFFER* pds3b) {
  // Without a listener the 3D parameters are ignored and the sound plays as a plain one.
  if (m_pListener == nullptr) return Play(dwFlags, tyBuffNo);
  if (const int result = CheckPlayable(tyBuffNo); result != NBSOUND_OK) return result;
  t_SoundBuffer* pSoundBuf = &m_Buffer[tyBuffNo].m_SoundBuffer;
  NASSERT(pds3b != 0 && pds3b->dwSize == sizeof(DS3DBUFFER));
  NASSERT(pSoundBuf->m_pDS3DBuffer != 0);
  // A record loaded as a plain buffer plays as one.
  if (pds3b != nullptr && pds3b->dwSize == sizeof(DS3DBUFFER) && pSoundBuf->m_pDS3DBuffer != nullptr)
    pSoundBuf->m_pDS3DBuffer->SetAllParameters(pds3b, DS3D_IMMEDIATE);
  return Play(dwFlags, tyBuffNo);
}

int CBaseSound::Stop(uint16_t tyBuffNo) {
  if (const int result = CheckPlayable(tyBuffNo); result != NBSOUND_OK) return result;
  m_Buffer[tyBuffNo].m_SoundBuffer.m_pDSBuffer->Stop();
  return NBSOUND_OK;
}

// The number is 32 bits wide here, unlike in the other methods, so that NBSOUND_ALL can be told
// apart from a record number.
int CBaseSound::SetVolume(uint32_t tyBuffNo, LONG lVolume) {
  const LONG lClamped = std::clamp(lVolume, m_lVolumeMin, m_lVolumeMax);
  if (tyBuffNo != NBSOUND_ALL) {
    // Limits the number before it is narrowed to 16 bits; otherwise 65536 would turn into record
    // 0.
    if (const int result = CheckPlayable(static_cast<uint16_t>(std::min<uint32_t>(tyBuffNo, NBSOUND_ANY)));
        result != NBSOUND_OK)
      return result;
    m_Buffer[tyBuffNo].m_SoundBuffer.m_pDSBuffer->SetVolume(lClamped);
    return NBSOUND_OK;
  }
  if (m_lpDS == nullptr) return NBSOUND_NO_DEVICE;
  for (t_BufferRecord& record : m_Buffer) {
    if (!record.m_bSndBufAlloc) return NBSOUND_NO_BUFFER;
    record.m_SoundBuffer.m_pDSBuffer->SetVolume(lClamped);
  }
  return NBSOUND_OK;
}

int CBaseSound::SetPosition(uint16_t tyBuffNo, float x, float y, float z) {
  if (m_lpDS == nullptr || m_pListener == nullptr) return NBSOUND_NO_DEVICE;
  if (const int result = CheckPlayable(tyBuffNo); result != NBSOUND_OK) return result;
  IDirectSound3DBuffer* p3D = m_Buffer[tyBuffNo].m_SoundBuffer.m_pDS3DBuffer;
  NASSERT(p3D != 0);
  // A plain buffer has no position, so the request is accepted without effect.
  if (p3D == nullptr) return NBSOUND_OK;
  if (p3D->SetPosition(x, y, z, DS3D_IMMEDIATE) == DSERR_BUFFERLOST) return Restored(tyBuffNo);
  return NBSOUND_OK;
}

int CBaseSound::SetListener(float x, float y, float z, float fAngle) {
  if (m_lpDS == nullptr || m_pListener == nullptr) return NBSOUND_NO_DEVICE;
  // Position and orientation are deferred and committed together, so the listener does not pass
  // through a state with only one of them changed.
  m_pListener->SetPosition(x, y, z, DS3D_DEFERRED);
  // The angle is in radians around the vertical axis: 0 faces +z and a quarter turn faces +x, with
  // +y as up.
  m_pListener->SetOrientation(std::sin(fAngle), 0.0f, std::cos(fAngle), 0.0f, 1.0f, 0.0f, DS3D_DEFERRED);
  m_pListener->CommitDeferredSettings();
  return NBSOUND_OK;
}

int CBaseSound::SetDistanceFactor(float fFactor) {
  if (m_lpDS == nullptr || m_pListener == nullptr) return NBSOUND_NO_DEVICE;
  m_pListener->SetDistanceFactor(fFactor, DS3D_IMMEDIATE);
  return NBSOUND_OK;
}

// Returns an HRESULT instead of an NBSOUND code; E_FAIL stands for a missing device, a bad number
// or a record without a buffer.
HRESULT CBaseSound::GetStatus(uint16_t tyBuffNo, DWORD* pdwStatus) {
  if (CheckPlayable(tyBuffNo) != NBSOUND_OK) return E_FAIL;
  return m_Buffer[tyBuffNo].m_SoundBuffer.m_pDSBuffer->GetStatus(pdwStatus);
}

bool CBaseSound::IsLoaded(uint16_t tyBuffNo) const {
  return tyBuffNo < NBSOUND_BUFFER_MAX && m_Buffer[tyBuffNo].m_bInfoAlloc &&
         m_Buffer[tyBuffNo].m_bSndBufAlloc;
}

uint16_t CBaseSound::FindFreeBuffer() const {
  // Looks at the claim flag alone, so a record that was claimed but not loaded yet is not handed
  // out again.
  for (uint16_t no = 0; no < NBSOUND_BUFFER_MAX; ++no)
    if (!m_Buffer[no].m_bInfoAlloc) return no;
  return NBSOUND_ANY;
}

void CBaseSound::RestoreBuffer(uint16_t tyBuffNo) {
  if (CheckPlayable(tyBuffNo) == NBSOUND_OK) m_Buffer[tyBuffNo].m_SoundBuffer.m_pDSBuffer->Restore();
}

int CBaseSound::ReleaseBuffer(uint16_t tyBuffNo) {
  if (const int result = CheckPlayable(tyBuffNo); result != NBSOUND_OK) return result;
  t_BufferRecord& record = m_Buffer[tyBuffNo];
  record.m_SoundBuffer.m_pDSBuffer->Stop();
  // Must happen before the record is reset, as the reset drops the pointers without releasing
  // them. Afterwards both flags are clear and the number can be claimed again.
  ReleaseSoundBuffer(&record.m_SoundBuffer);
  record = t_BufferRecord{};
  return NBSOUND_OK;
}

// Gives back a claimed record that has no sound buffer, for example after a failed load. Loaded
// records are left alone, since clearing one would lose its interfaces; they go through
// ReleaseBuffer.
void CBaseSound::FreeRecord(uint16_t tyBuffNo) {
  if (tyBuffNo < NBSOUND_BUFFER_MAX && !m_Buffer[tyBuffNo].m_bSndBufAlloc)
    m_Buffer[tyBuffNo] = t_BufferRecord{};
}

// NBSOUND_ANY matches every group, which is how Term empties the table. Records that are claimed
// but not loaded stay claimed.
int CBaseSound::ReleaseGroup(uint32_t dwGroup) {
  if (m_lpDS == nullptr) return NBSOUND_NO_DEVICE;
  for (uint16_t no = 0; no < NBSOUND_BUFFER_MAX; ++no) {
    const t_BufferRecord& record = m_Buffer[no];
    if (record.m_bSndBufAlloc && (dwGroup == NBSOUND_ANY || record.m_dwGroup == dwGroup)) ReleaseBuffer(no);
  }
  return NBSOUND_OK;
}
