// The DirectSound 8 device of the client: picks an output device, makes the
// primary buffer and the 3D listener, and keeps up to 256 numbered secondary
// buffers made from RIFF WAVE images, optionally in 3D and with DirectX 8
// effects. Main thread only.
#pragma once

#include <dsound.h>
#include <win32.h>

#include <cstdint>
#include <string>
#include <vector>

// Results of the buffer operations.
constexpr int NBSOUND_OK = 0;
constexpr int NBSOUND_NO_DEVICE = 6;  // no DirectSound object (3D calls: or no listener)
constexpr int NBSOUND_NO_LISTENER = 7;
constexpr int NBSOUND_NO_FREE = 10;
constexpr int NBSOUND_RESTORED = 11;  // the buffer was lost and has been restored
constexpr int NBSOUND_RANGE = 13;     // record number out of range
constexpr int NBSOUND_NO_BUFFER = 15;
constexpr int NBSOUND_LOAD_FAILED = 255;
// Results of Init.
constexpr int NBSOUND_INIT_OK = 0;
constexpr int NBSOUND_INIT_NO_LISTENER = 1;
constexpr int NBSOUND_INIT_NO_HARDWARE = 2;
constexpr int NBSOUND_INIT_CREATE = 3;
constexpr int NBSOUND_INIT_PRIMARY = 4;

constexpr int NBSOUND_BUFFER_MAX = 256;
constexpr int NBSOUND_DEVICE_MAX = 4;
constexpr uint16_t NBSOUND_ANY = 0xFFFF;
constexpr uint32_t NBSOUND_ALL = 0xFFFFFFFF;
// Effect mask bits.
constexpr uint32_t NBSOUND_FX_CHORUS = 1;
constexpr uint32_t NBSOUND_FX_COMPRESSOR = 2;
constexpr uint32_t NBSOUND_FX_DISTORTION = 4;
constexpr uint32_t NBSOUND_FX_ECHO = 8;
constexpr uint32_t NBSOUND_FX_FLANGER = 16;
constexpr uint32_t NBSOUND_FX_GARGLE = 32;
constexpr uint32_t NBSOUND_FX_PARAMEQ = 64;
constexpr uint32_t NBSOUND_FX_REVERB = 128;  // Waves reverb plain, I3DL2 reverb in 3D
// Modes of LoadBuffer.
constexpr uint32_t NBSOUND_MODE_PLAIN = 0;
constexpr uint32_t NBSOUND_MODE_3D = 1;

class CBaseSound {
 public:
  struct t_SoundBuffer {
    IDirectSoundBuffer8* m_pDSBuffer = nullptr;
    IDirectSound3DBuffer* m_pDS3DBuffer = nullptr;
    IDirectSoundFXChorus8* m_pChorus = nullptr;
    IDirectSoundFXCompressor8* m_pCompressor = nullptr;
    IDirectSoundFXDistortion8* m_pDistortion = nullptr;
    IDirectSoundFXEcho8* m_pEcho = nullptr;
    IDirectSoundFXFlanger8* m_pFlanger = nullptr;
    IDirectSoundFXGargle8* m_pGargle = nullptr;
    IDirectSoundFXI3DL2Reverb8* m_pI3DL2Reverb = nullptr;
    IDirectSoundFXParamEq8* m_pParamEq = nullptr;
    IDirectSoundFXWavesReverb8* m_pWavesReverb = nullptr;
  };
  struct t_BufferRecord {
    char m_szName[MAX_PATH] = {};
    const BYTE* m_pImage = nullptr;  // not owned
    uint32_t m_nImageSize = 0;
    bool m_bInfoAlloc = false;
    bool m_bSndBufAlloc = false;
    bool m_bFromMemory = false;
    uint32_t m_dwGroup = 0;
    uint32_t m_dwBufferBytes = 0;
    uint32_t m_dwDataBytes = 0;
    uint32_t m_dwDataOffset = 0;
    uint32_t m_dwEffectMask = 0;
    uint32_t m_dwMode = NBSOUND_MODE_PLAIN;
    t_SoundBuffer m_SoundBuffer;
  };

  CBaseSound();
  virtual ~CBaseSound();
  CBaseSound(const CBaseSound&) = delete;
  CBaseSound& operator=(const CBaseSound&) = delete;

  // The device, its primary buffer in the given format, and the listener:
  // NBSOUND_INIT_*. The instance handle is not used.
  int Init(HINSTANCE hInstance, HWND hWnd, int nChannels, int nSamplesPerSec, int nBitsPerSample,
           int nDevice);
  void Term();
  // The selected device's description; empty for index 0 or out of range.
  const char* GetDeviceDescription() const;

  // Reserve a record for a file (or, with a null name, only clear its name)
  // or for an image in memory of nImageSize bytes: NBSOUND_OK, _NO_DEVICE or _NO_FREE.
  int AllocBuffer(bool bFindAnother, uint16_t tyBuffNo, const char* pszFile, uint16_t* lpAllocNo);
  int AllocBufferMem(bool bFindAnother, uint16_t tyBuffNo, const BYTE* pImage, uint32_t nImageSize,
                     uint16_t* lpAllocNo);
  // Makes the record's buffer: NBSOUND_OK or NBSOUND_LOAD_FAILED.
  int LoadBuffer(uint16_t tyBuffNo, uint32_t dwMode, uint32_t dwGroup, uint32_t dwEffectMask);

  int Play(DWORD dwFlags, uint16_t tyBuffNo);
  int Play3D(DWORD dwFlags, uint16_t tyBuffNo, const DS3DBUFFER* pds3b);
  int Stop(uint16_t tyBuffNo);
  // Clamped to the volume range; NBSOUND_ALL walks the records until the
  // first without a buffer.
  int SetVolume(uint32_t tyBuffNo, LONG lVolume);
  int SetPosition(uint16_t tyBuffNo, float x, float y, float z);
  int SetListener(float x, float y, float z, float fAngle);
  int SetDistanceFactor(float fFactor);
  HRESULT GetStatus(uint16_t tyBuffNo, DWORD* pdwStatus);
  bool IsLoaded(uint16_t tyBuffNo) const;
  uint16_t FindFreeBuffer() const;
  void RestoreBuffer(uint16_t tyBuffNo);
  int ReleaseBuffer(uint16_t tyBuffNo);
  // Clears a record that is reserved but has no buffer (its load failed).
  void FreeRecord(uint16_t tyBuffNo);
  int ReleaseGroup(uint32_t dwGroup);

  bool HasDevice() const { return m_lpDS != nullptr; }
  bool HasListener() const { return m_pListener != nullptr; }
  const t_BufferRecord& GetRecord(uint16_t tyBuffNo) const { return m_Buffer[tyBuffNo]; }

 private:
  struct t_Device {
    GUID* pGuid;  // owned copy, null for the default device
    std::string strDescription;
    std::string strModule;
  };
  static BOOL EnumDevice(LPGUID lpGuid, LPCSTR lpcstrDescription, LPCSTR lpcstrModule, LPVOID lpContext);
  bool CreatePrimary(int nChannels, int nSamplesPerSec, int nBitsPerSample);
  // The buffer, its interfaces and effects; false after releasing what it made.
  bool MakeBuffer(uint16_t tyBuffNo, uint32_t dwMode, uint32_t dwEffectMask, const BYTE* pImage,
                  uint32_t nImageSize);
  void SetEffects(IDirectSoundBuffer8* pBuffer, uint32_t dwMode, uint32_t dwMask, t_SoundBuffer* pRecord);
  void ReleaseSoundBuffer(t_SoundBuffer* pRecord);
  // A usable buffer record for play and set calls: NBSOUND_OK or a result.
  int CheckPlayable(uint16_t tyBuffNo) const;
  // Restores a buffer that reported loss: NBSOUND_RESTORED.
  int Restored(uint16_t tyBuffNo);
  void FreeDevices();

  IDirectSound8* m_lpDS = nullptr;
  IDirectSoundBuffer* m_pPrimary = nullptr;
  IDirectSound3DListener* m_pListener = nullptr;
  int m_nDeviceCount = 0;
  int m_nDeviceIndex = 0;
  std::vector<t_Device> m_Devices;
  t_BufferRecord m_Buffer[NBSOUND_BUFFER_MAX];
  LONG m_lVolumeMin = DSBVOLUME_MIN;
  LONG m_lVolumeMax = DSBVOLUME_MAX;
};
