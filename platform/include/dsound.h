// DirectSound 8 with the DirectX 8 effects, as the engine uses them: one
// device, a primary buffer with the 3D listener, secondary buffers of PCM
// (8 or 16 bits, mono or stereo, any rate) with volume, pan, frequency and
// 3D position. Everything sounds through the layer's one mixer (44100 Hz
// stereo, float, clipped to 16 bits), which the host's audio device plays.
//
// Where the layer differs from the platform:
// - The primary buffer's format is kept and read back but the mixer always
//   runs at 44100 Hz stereo; the sound is the same.
// - 3D is done in software: inverse-distance attenuation between minimum
//   and maximum distance scaled by the roll-off factor, left/right from the
//   source's direction in the listener's frame (constant power, unity in
//   front), cones ignored, no Doppler and no filtering for sources behind.
// - Of the effects only echo and the two reverbs change the sound; chorus,
//   compressor, distortion, flanger, gargle and the parametric equaliser
//   exist and answer their interfaces but pass the sound through unchanged.
// - Buffers are lost only when a test forces it (layer/sound.h); a lost
//   buffer is silent and its samples are gone after Restore.
#pragma once

#include <d3d9types.h>
#include <unknwn.h>
#include <win32.h>

// Results.
#define DS_OK S_OK
#define DSERR_ALLOCATED ((HRESULT)0x8878000A)
#define DSERR_CONTROLUNAVAIL ((HRESULT)0x8878001E)
#define DSERR_INVALIDPARAM E_INVALIDARG
#define DSERR_INVALIDCALL ((HRESULT)0x88780032)
#define DSERR_GENERIC E_FAIL
#define DSERR_PRIOLEVELNEEDED ((HRESULT)0x88780046)
#define DSERR_OUTOFMEMORY E_OUTOFMEMORY
#define DSERR_BADFORMAT ((HRESULT)0x88780064)
#define DSERR_UNSUPPORTED E_NOTIMPL
#define DSERR_NODRIVER ((HRESULT)0x88780078)
#define DSERR_UNINITIALIZED ((HRESULT)0x887800AA)
#define DSERR_NOINTERFACE E_NOINTERFACE
#define DSERR_BUFFERLOST ((HRESULT)0x88780096)
#define DSERR_OBJECTNOTFOUND ((HRESULT)0x88781161)
#define DSERR_FXUNAVAILABLE ((HRESULT)0x887800DC)

// Cooperative levels.
#define DSSCL_NORMAL 1
#define DSSCL_PRIORITY 2
#define DSSCL_EXCLUSIVE 3
#define DSSCL_WRITEPRIMARY 4

// Buffer description flags.
#define DSBCAPS_PRIMARYBUFFER 0x00000001
#define DSBCAPS_STATIC 0x00000002
#define DSBCAPS_LOCHARDWARE 0x00000004
#define DSBCAPS_LOCSOFTWARE 0x00000008
#define DSBCAPS_CTRL3D 0x00000010
#define DSBCAPS_CTRLFREQUENCY 0x00000020
#define DSBCAPS_CTRLPAN 0x00000040
#define DSBCAPS_CTRLVOLUME 0x00000080
#define DSBCAPS_CTRLPOSITIONNOTIFY 0x00000100
#define DSBCAPS_CTRLFX 0x00000200
#define DSBCAPS_GLOBALFOCUS 0x00008000
#define DSBCAPS_GETCURRENTPOSITION2 0x00010000
#define DSBCAPS_LOCDEFER 0x00040000

// Play flags and status bits.
#define DSBPLAY_LOOPING 0x00000001
#define DSBSTATUS_PLAYING 0x00000001
#define DSBSTATUS_BUFFERLOST 0x00000002
#define DSBSTATUS_LOOPING 0x00000004

// Lock flags.
#define DSBLOCK_FROMWRITECURSOR 0x00000001
#define DSBLOCK_ENTIREBUFFER 0x00000002

// Ranges.
#define DSBVOLUME_MIN (-10000)
#define DSBVOLUME_MAX 0
#define DSBPAN_LEFT (-10000)
#define DSBPAN_CENTER 0
#define DSBPAN_RIGHT 10000
#define DSBFREQUENCY_ORIGINAL 0
#define DSBFREQUENCY_MIN 100
#define DSBFREQUENCY_MAX 200000
#define DSBSIZE_MIN 4
#define DSBSIZE_MAX 0x0FFFFFFF

// 3D.
#define DS3D_IMMEDIATE 0x00000000
#define DS3D_DEFERRED 0x00000001
#define DS3DMODE_NORMAL 0x00000000
#define DS3DMODE_HEADRELATIVE 0x00000001
#define DS3DMODE_DISABLE 0x00000002
#define DS3D_DEFAULTMINDISTANCE 1.0f
#define DS3D_DEFAULTMAXDISTANCE 1000000000.0f
#define DS3D_DEFAULTCONEANGLE 360
#define DS3D_DEFAULTDISTANCEFACTOR 1.0f
#define DS3D_DEFAULTROLLOFFFACTOR 1.0f

#define WAVE_FORMAT_PCM 1

typedef struct tWAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
} WAVEFORMATEX, *LPWAVEFORMATEX;
typedef const WAVEFORMATEX* LPCWAVEFORMATEX;

typedef struct _DSBUFFERDESC {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwBufferBytes;
  DWORD dwReserved;
  LPWAVEFORMATEX lpwfxFormat;
  GUID guid3DAlgorithm;
} DSBUFFERDESC, *LPDSBUFFERDESC;
typedef const DSBUFFERDESC* LPCDSBUFFERDESC;
// The size the engine states in dwSize (the platform's 32-bit layout).
#define DSBUFFERDESC_SIZE 36

typedef struct _DS3DBUFFER {
  DWORD dwSize;
  D3DVECTOR vPosition;
  D3DVECTOR vVelocity;
  DWORD dwInsideConeAngle;
  DWORD dwOutsideConeAngle;
  D3DVECTOR vConeOrientation;
  LONG lConeOutsideVolume;
  float flMinDistance;
  float flMaxDistance;
  DWORD dwMode;
} DS3DBUFFER, *LPDS3DBUFFER;
typedef const DS3DBUFFER* LPCDS3DBUFFER;
static_assert(sizeof(DS3DBUFFER) == 64);

typedef struct _DSEFFECTDESC {
  DWORD dwSize;
  DWORD dwFlags;
  GUID guidDSFXClass;
  DWORD_PTR dwReserved1;
  DWORD_PTR dwReserved2;
} DSEFFECTDESC, *LPDSEFFECTDESC;
// The size the engine states in dwSize (the platform's 32-bit layout).
#define DSEFFECTDESC_SIZE 32

// SetFX results per effect.
#define DSFXR_PRESENT 0
#define DSFXR_LOCSOFTWARE 2
#define DSFXR_UNKNOWN 5

// Interfaces.
struct IDirectSoundBuffer;

struct IDirectSound8 : IUnknown {
  virtual HRESULT CreateSoundBuffer(LPCDSBUFFERDESC pcDSBufferDesc, IDirectSoundBuffer** ppDSBuffer,
                                    LPUNKNOWN pUnkOuter) = 0;
  virtual HRESULT SetCooperativeLevel(HWND hwnd, DWORD dwLevel) = 0;

 protected:
  ~IDirectSound8() = default;
};
typedef IDirectSound8* LPDIRECTSOUND8;

struct IDirectSoundBuffer : IUnknown {
  virtual HRESULT GetCurrentPosition(DWORD* pdwCurrentPlayCursor, DWORD* pdwCurrentWriteCursor) = 0;
  virtual HRESULT GetFormat(LPWAVEFORMATEX pwfxFormat, DWORD dwSizeAllocated, DWORD* pdwSizeWritten) = 0;
  virtual HRESULT GetVolume(LONG* plVolume) = 0;
  virtual HRESULT GetPan(LONG* plPan) = 0;
  virtual HRESULT GetFrequency(DWORD* pdwFrequency) = 0;
  virtual HRESULT GetStatus(DWORD* pdwStatus) = 0;
  virtual HRESULT Lock(DWORD dwOffset, DWORD dwBytes, void** ppvAudioPtr1, DWORD* pdwAudioBytes1,
                       void** ppvAudioPtr2, DWORD* pdwAudioBytes2, DWORD dwFlags) = 0;
  virtual HRESULT Play(DWORD dwReserved1, DWORD dwPriority, DWORD dwFlags) = 0;
  virtual HRESULT SetCurrentPosition(DWORD dwNewPosition) = 0;
  virtual HRESULT SetFormat(LPCWAVEFORMATEX pcfxFormat) = 0;
  virtual HRESULT SetVolume(LONG lVolume) = 0;
  virtual HRESULT SetPan(LONG lPan) = 0;
  virtual HRESULT SetFrequency(DWORD dwFrequency) = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT Unlock(void* pvAudioPtr1, DWORD dwAudioBytes1, void* pvAudioPtr2, DWORD dwAudioBytes2) = 0;
  virtual HRESULT Restore() = 0;

 protected:
  ~IDirectSoundBuffer() = default;
};
typedef IDirectSoundBuffer* LPDIRECTSOUNDBUFFER;

struct IDirectSoundBuffer8 : IDirectSoundBuffer {
  // Attaches the effects in order (only to a stopped buffer made with
  // DSBCAPS_CTRLFX); pdwResultCodes, when given, gets one DSFXR_* each.
  virtual HRESULT SetFX(DWORD dwEffectsCount, LPDSEFFECTDESC pDSFXDesc, DWORD* pdwResultCodes) = 0;
  // The dwIndex-th attached effect of the class, through the interface.
  virtual HRESULT GetObjectInPath(REFGUID rguidObject, DWORD dwIndex, REFGUID rguidInterface,
                                  void** ppObject) = 0;

 protected:
  ~IDirectSoundBuffer8() = default;
};
typedef IDirectSoundBuffer8* LPDIRECTSOUNDBUFFER8;

struct IDirectSound3DBuffer : IUnknown {
  virtual HRESULT GetAllParameters(LPDS3DBUFFER pDs3dBuffer) = 0;
  virtual HRESULT SetAllParameters(LPCDS3DBUFFER pcDs3dBuffer, DWORD dwApply) = 0;
  virtual HRESULT SetPosition(float x, float y, float z, DWORD dwApply) = 0;
  virtual HRESULT SetMinDistance(float flMinDistance, DWORD dwApply) = 0;
  virtual HRESULT SetMaxDistance(float flMaxDistance, DWORD dwApply) = 0;
  virtual HRESULT SetMode(DWORD dwMode, DWORD dwApply) = 0;

 protected:
  ~IDirectSound3DBuffer() = default;
};
typedef IDirectSound3DBuffer* LPDIRECTSOUND3DBUFFER;

struct IDirectSound3DListener : IUnknown {
  virtual HRESULT SetPosition(float x, float y, float z, DWORD dwApply) = 0;
  virtual HRESULT SetOrientation(float xFront, float yFront, float zFront, float xTop, float yTop, float zTop,
                                 DWORD dwApply) = 0;
  virtual HRESULT SetDistanceFactor(float flDistanceFactor, DWORD dwApply) = 0;
  virtual HRESULT SetRolloffFactor(float flRolloffFactor, DWORD dwApply) = 0;
  virtual HRESULT CommitDeferredSettings() = 0;

 protected:
  ~IDirectSound3DListener() = default;
};
typedef IDirectSound3DListener* LPDIRECTSOUND3DLISTENER;

// The effect objects answer only their identity; their parameters stay the defaults.
struct IDirectSoundFXChorus8 : IUnknown {};
struct IDirectSoundFXCompressor8 : IUnknown {};
struct IDirectSoundFXDistortion8 : IUnknown {};
struct IDirectSoundFXEcho8 : IUnknown {};
struct IDirectSoundFXFlanger8 : IUnknown {};
struct IDirectSoundFXGargle8 : IUnknown {};
struct IDirectSoundFXParamEq8 : IUnknown {};
struct IDirectSoundFXI3DL2Reverb8 : IUnknown {};
struct IDirectSoundFXWavesReverb8 : IUnknown {};

extern const IID IID_IDirectSound8;
extern const IID IID_IDirectSoundBuffer;
extern const IID IID_IDirectSoundBuffer8;
extern const IID IID_IDirectSound3DBuffer;
extern const IID IID_IDirectSound3DListener;
extern const IID IID_IDirectSoundFXChorus8;
extern const IID IID_IDirectSoundFXCompressor8;
extern const IID IID_IDirectSoundFXDistortion8;
extern const IID IID_IDirectSoundFXEcho8;
extern const IID IID_IDirectSoundFXFlanger8;
extern const IID IID_IDirectSoundFXGargle8;
extern const IID IID_IDirectSoundFXParamEq8;
extern const IID IID_IDirectSoundFXI3DL2Reverb8;
extern const IID IID_IDirectSoundFXWavesReverb8;
// Effect classes.
extern const GUID GUID_DSFX_STANDARD_CHORUS;
extern const GUID GUID_DSFX_STANDARD_COMPRESSOR;
extern const GUID GUID_DSFX_STANDARD_DISTORTION;
extern const GUID GUID_DSFX_STANDARD_ECHO;
extern const GUID GUID_DSFX_STANDARD_FLANGER;
extern const GUID GUID_DSFX_STANDARD_GARGLE;
extern const GUID GUID_DSFX_STANDARD_PARAMEQ;
extern const GUID GUID_DSFX_STANDARD_I3DL2REVERB;
extern const GUID GUID_DSFX_WAVES_REVERB;
extern const GUID DS3DALG_DEFAULT;
extern const GUID GUID_NULL;

typedef GUID* LPGUID;
typedef const GUID* LPCGUID;
typedef BOOL (*LPDSENUMCALLBACKA)(LPGUID lpGuid, LPCSTR lpcstrDescription, LPCSTR lpcstrModule,
                                  LPVOID lpContext);

// The default driver first (null GUID, "Primary Sound Driver"), then one
// entry per output device of the host; the default alone when the host has
// none.
HRESULT DirectSoundEnumerateA(LPDSENUMCALLBACKA pDSEnumCallback, LPVOID pContext);
// Null (or a GUID of the enumeration) opens that device; DSERR_NODRIVER when
// the host has no output device or the GUID is unknown.
HRESULT DirectSoundCreate8(LPCGUID pcGuidDevice, LPDIRECTSOUND8* ppDS8, LPUNKNOWN pUnkOuter);
