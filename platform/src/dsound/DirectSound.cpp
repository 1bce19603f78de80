// The device, its primary buffer and the 3D listener; the device list.
#include "SecondaryBuffer.h"
#include "com/ComObject.h"

#include <layer/host.h>

#include <string>

namespace layer::dsound {
namespace {

constexpr char kDefaultDriver[] = "Primary Sound Driver";

// Device GUIDs carry the host's device index in their last bytes.
GUID DeviceGuid(int index) {
  // The last four bytes take the index with the high byte first: index 258 ends in 0, 1, 2 after a
  // 0.
  GUID guid{0x6e2a0f51, 0x3b7d, 0x4c12, {0x9a, 0x41, 0x5d, 0x0c, 0, 0, 0, 0}};
  guid.Data4[4] = static_cast<BYTE>(index >> 24);
  guid.Data4[5] = static_cast<BYTE>(index >> 16);
  guid.Data4[6] = static_cast<BYTE>(index >> 8);
  guid.Data4[7] = static_cast<BYTE>(index);
  return guid;
}

// The host's device index of a GUID, -1 for the default; false when unknown.
bool DeviceIndex(LPCGUID guid, int* index) {
  *index = -1;
  // A null pointer and GUID_NULL both mean the default device, so the index stays at -1.
  if (guid == nullptr || *guid == GUID_NULL) return true;
  const int count = static_cast<int>(CurrentHost().AudioDevices().size());
  for (int i = 0; i < count; ++i) {
    // Compares the whole GUID, so the fixed part must match as well. An index past the end of the
    // current device list is unknown.
    if (*guid == DeviceGuid(i)) {
      *index = i;
      return true;
    }
  }
  return false;
}

// Shared by the device object, its primary buffers and its listeners, so it lives until the last
// of them is released. The listener state has its own shared pointer because secondary buffers are
// given that part alone.
struct DeviceState {
  std::shared_ptr<ListenerState> listener = std::make_shared<ListenerState>();
  // 16-bit stereo at 22050 Hz: 4 bytes a frame, hence 22050 * 4 = 88200 bytes a second.
  WAVEFORMATEX primaryFormat{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
  LONG primaryVolume = DSBVOLUME_MAX;
};

// Edits go to a pending copy first and reach the live state in the device at once or on commit.
// Each listener object has its own pending copy, taken from the live state when it is made.
class Listener : public ComObject<IDirectSound3DListener> {
 public:
  explicit Listener(std::shared_ptr<DeviceState> device) : m_device(std::move(device)) {
    MixerLock lock;
    m_pending = *m_device->listener;
  }
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDirectSound3DListener) return Give(this, ppv);
    return E_NOINTERFACE;
  }
  HRESULT SetPosition(float x, float y, float z, DWORD apply) override {
    return Change(apply, [&](ListenerState& s) { s.position = {x, y, z}; });
  }
  HRESULT SetOrientation(float fx, float fy, float fz, float tx, float ty, float tz, DWORD apply) override {
    // A zero vector has no direction. Both are checked before either is stored, so a refused call
    // changes nothing.
    if ((fx == 0 && fy == 0 && fz == 0) || (tx == 0 && ty == 0 && tz == 0)) return DSERR_INVALIDPARAM;
    return Change(apply, [&](ListenerState& s) {
      s.front = {fx, fy, fz};
      s.top = {tx, ty, tz};
    });
  }
  HRESULT SetDistanceFactor(float value, DWORD apply) override {
    // Written as a negated comparison so that NaN is refused too; the rolloff check does the same.
    if (!(value > 0.0f)) return DSERR_INVALIDPARAM;
    return Change(apply, [&](ListenerState& s) { s.distanceFactor = value; });
  }
  HRESULT SetRolloffFactor(float value, DWORD apply) override {
    if (!(value >= 0.0f && value <= 10.0f)) return DSERR_INVALIDPARAM;
    return Change(apply, [&](ListenerState& s) { s.rolloffFactor = value; });
  }
  // Publishes the pending listener and the deferred 3D settings of the voices under one lock, so
  // whoever takes the mixer lock sees either the old scene or the new one, not a mixture.
  HRESULT CommitDeferredSettings() override {
    MixerLock lock;
    *m_device->listener = m_pending;
    for (Voice* voice : AllVoices()) {
      // A voice without deferred settings keeps its live ones. Clearing the flag afterwards stops
      // the next commit from applying the same values again over newer ones.
      if (!voice->m_has3dDeferred) continue;
      voice->m_3d = voice->m_3dDeferred;
      voice->m_has3dDeferred = false;
    }
    return DS_OK;
  }

 private:
  template <class Edit>
  HRESULT Change(DWORD apply, Edit edit) {
    MixerLock lock;
    edit(m_pending);
    // The whole pending state is copied, not just this edit: a deferred SetPosition followed by an
    // immediate SetRolloffFactor puts both into effect.
    if (apply == DS3D_IMMEDIATE) *m_device->listener = m_pending;
    return DS_OK;
  }

  std::shared_ptr<DeviceState> m_device;
  ListenerState m_pending;
};

// The primary buffer: its format and volume; the listener hangs from it.
class PrimaryBuffer : public ComObject<IDirectSoundBuffer> {
 public:
  PrimaryBuffer(std::shared_ptr<DeviceState> device, DWORD flags)
      : m_device(std::move(device)), m_flags(flags) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDirectSoundBuffer) return Give(this, ppv);
    // The listener is offered only if the buffer was created with 3D control. Each query makes a
    // separate object that holds the device state and not this buffer, so it can outlive the
    // buffer.
    if (riid == IID_IDirectSound3DListener && (m_flags & DSBCAPS_CTRL3D) != 0) {
      *ppv = static_cast<IDirectSound3DListener*>(new Listener(m_device));
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  HRESULT GetCurrentPosition(DWORD* play, DWORD* write) override {
    // No cursor is tracked for the primary buffer, so both positions read as 0.
    if (play) *play = 0;
    if (write) *write = 0;
    return DS_OK;
  }
  HRESULT GetFormat(LPWAVEFORMATEX format, DWORD size, DWORD* written) override {
    // A null format is allowed and asks only for the size; a buffer that is too small fails before
    // anything is written.
    if (format != nullptr && size < sizeof(WAVEFORMATEX)) return DSERR_INVALIDPARAM;
    if (format != nullptr) *format = m_device->primaryFormat;
    if (written) *written = sizeof(WAVEFORMATEX);
    return DS_OK;
  }
  HRESULT GetVolume(LONG* volume) override {
    if (volume == nullptr) return DSERR_INVALIDPARAM;
    *volume = m_device->primaryVolume;
    return DS_OK;
  }
  HRESULT GetPan(LONG*) override { return DSERR_CONTROLUNAVAIL; }
  HRESULT GetFrequency(DWORD*) override { return DSERR_CONTROLUNAVAIL; }
  HRESULT GetStatus(DWORD* status) override {
    // The answer does not depend on Play or Stop, which succeed without changing any state.
    if (status == nullptr) return DSERR_INVALIDPARAM;
    *status = DSBSTATUS_PLAYING | DSBSTATUS_LOOPING;
    return DS_OK;
  }
  // Only a program with the write-primary level writes the primary buffer.
  HRESULT Lock(DWORD, DWORD, void**, DWORD*, void**, DWORD*, DWORD) override { return DSERR_PRIOLEVELNEEDED; }
  HRESULT Play(DWORD, DWORD, DWORD) override { return DS_OK; }
  HRESULT SetCurrentPosition(DWORD) override { return DSERR_INVALIDCALL; }
  HRESULT SetFormat(LPCWAVEFORMATEX format) override {
    if (format == nullptr || format->wFormatTag != WAVE_FORMAT_PCM || format->nChannels < 1 ||
        format->nChannels > 2 || (format->wBitsPerSample != 8 && format->wBitsPerSample != 16) ||
        format->nSamplesPerSec < DSBFREQUENCY_MIN || format->nSamplesPerSec > DSBFREQUENCY_MAX)
      return DSERR_BADFORMAT;
    m_device->primaryFormat = *format;
    // Only the plain structure is stored, so no extra bytes follow it, whatever the caller's
    // cbSize said.
    m_device->primaryFormat.cbSize = 0;
    return DS_OK;
  }
  HRESULT SetVolume(LONG volume) override {
    // Setting needs the volume flag, reading does not. The value lives in the device state, so all
    // primary buffers of one device object share it.
    if ((m_flags & DSBCAPS_CTRLVOLUME) == 0) return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    m_device->primaryVolume = volume;
    return DS_OK;
  }
  HRESULT SetPan(LONG) override { return DSERR_CONTROLUNAVAIL; }
  HRESULT SetFrequency(DWORD) override { return DSERR_CONTROLUNAVAIL; }
  HRESULT Stop() override { return DS_OK; }
  HRESULT Unlock(void*, DWORD, void*, DWORD) override { return DSERR_INVALIDCALL; }
  HRESULT Restore() override { return DS_OK; }

 private:
  std::shared_ptr<DeviceState> m_device;
  DWORD m_flags;
};

// Each object stands for one successful AcquireAudioOutput, which its destructor gives back.
// Create it only after acquiring, as DirectSoundCreate8 does, or the calls no longer pair up.
class DirectSound8 : public ComObject<IDirectSound8> {
 public:
  DirectSound8() = default;
  ~DirectSound8() override { ReleaseAudioOutput(); }
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDirectSound8) return Give(this, ppv);
    return E_NOINTERFACE;
  }
  HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, IDirectSoundBuffer** ppBuffer, LPUNKNOWN outer) override {
    if (ppBuffer == nullptr) return DSERR_INVALIDPARAM;
    *ppBuffer = nullptr;
    if (desc == nullptr || desc->dwSize != DSBUFFERDESC_SIZE || outer != nullptr) return DSERR_INVALIDPARAM;
    // Level 0 means SetCooperativeLevel has not succeeded yet, and no buffer of either kind can be
    // made before that.
    if (m_level == 0) return DSERR_UNINITIALIZED;
    if ((desc->dwFlags & DSBCAPS_PRIMARYBUFFER) == 0)
      return CreateSecondaryBuffer(*desc, m_state->listener, ppBuffer);
    // A primary buffer is described by flags alone: size and format must be left empty, and
    // effects, pan and frequency control are refused. Its format is set later through SetFormat.
    if (desc->dwBufferBytes != 0 || desc->lpwfxFormat != nullptr ||
        (desc->dwFlags & (DSBCAPS_CTRLFX | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY)) != 0)
      return DSERR_INVALIDPARAM;
    *ppBuffer = new PrimaryBuffer(m_state, desc->dwFlags);
    return DS_OK;
  }
  HRESULT SetCooperativeLevel(HWND, DWORD level) override {
    // The lowest accepted level is above 0, which keeps 0 free to mean not set.
    if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
    m_level = level;
    return DS_OK;
  }

 private:
  std::shared_ptr<DeviceState> m_state = std::make_shared<DeviceState>();
  DWORD m_level = 0;
};

}  // namespace
}  // namespace layer::dsound

namespace layer {

void LoseSoundBuffers() {
  // Held over the whole walk, so the voice list cannot change under the loop by code that takes
  // the same lock.
  MixerLock lock;
  for (dsound::Voice* voice : dsound::AllVoices()) voice->Lose();
}

}  // namespace layer

HRESULT DirectSoundEnumerateA(LPDSENUMCALLBACKA callback, LPVOID context) {
  if (callback == nullptr) return DSERR_INVALIDPARAM;
  // The default device comes first, with a null GUID. A callback that returns false ends the
  // listing, which still counts as success.
  if (!callback(nullptr, layer::dsound::kDefaultDriver, "", context)) return DS_OK;
  const std::vector<std::string> names = layer::CurrentHost().AudioDevices();
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    // Lives for one pass of the loop, so a callback that wants to keep the GUID must copy its
    // value, not the pointer.
    GUID guid = layer::dsound::DeviceGuid(i);
    if (!callback(&guid, names[i].c_str(), "", context)) break;
  }
  return DS_OK;
}

HRESULT DirectSoundCreate8(LPCGUID guid, LPDIRECTSOUND8* ppDS8, LPUNKNOWN outer) {
  if (ppDS8 == nullptr || outer != nullptr) return DSERR_INVALIDPARAM;
  *ppDS8 = nullptr;
  int index = -1;
  // The lookup runs first, so an unknown GUID acquires nothing. Either failure leaves the result
  // null and returns the same error.
  if (!layer::dsound::DeviceIndex(guid, &index) || !layer::AcquireAudioOutput(index)) return DSERR_NODRIVER;
  *ppDS8 = new layer::dsound::DirectSound8;
  return DS_OK;
}
