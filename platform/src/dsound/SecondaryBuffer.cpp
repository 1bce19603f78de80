/*
 * Gives an application its COM view of a Voice, which holds the samples and the play state.
 * CreateSecondaryBuffer checks the description, makes the voice and wraps it in a SecondaryBuffer;
 * asking that for the 3D interface yields a Buffer3D over the same voice, and shared ownership of
 * the voice lets either object outlive the other. Setters change the voice's fields under
 * MixerLock, and the mixer picks up the new values at its next pass. Sample data goes by Lock, the
 * application's writes, then Unlock, which converts the touched range to the floats that are
 * played.
 */
#include "SecondaryBuffer.h"

#include "com/ComObject.h"

#include <algorithm>

namespace layer::dsound {
namespace {

// The last test also keeps nBlockAlign from being zero, which later divisions rely on: 2 channels
// of 16 bits must give 4.
bool IsValidPcm(const WAVEFORMATEX& f) {
  return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
         (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && f.nSamplesPerSec >= DSBFREQUENCY_MIN &&
         f.nSamplesPerSec <= DSBFREQUENCY_MAX && f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
}

class Buffer3D : public ComObject<IDirectSound3DBuffer> {
 public:
  explicit Buffer3D(std::shared_ptr<Voice> voice) : m_voice(std::move(voice)) {}

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDirectSound3DBuffer) return Give(this, ppv);
    return E_NOINTERFACE;
  }
  HRESULT GetAllParameters(LPDS3DBUFFER p) override {
    if (p == nullptr || p->dwSize != sizeof(DS3DBUFFER)) return DSERR_INVALIDPARAM;
    MixerLock lock;
    *p = m_voice->m_3d;
    return DS_OK;
  }
  HRESULT SetAllParameters(LPCDS3DBUFFER p, DWORD apply) override {
    if (p == nullptr || p->dwSize != sizeof(DS3DBUFFER) || p->dwMode > DS3DMODE_DISABLE)
      return DSERR_INVALIDPARAM;
    return Change(apply, [&](DS3DBUFFER& d) { d = *p; });
  }
  HRESULT SetPosition(float x, float y, float z, DWORD apply) override {
    return Change(apply, [&](DS3DBUFFER& d) { d.vPosition = {x, y, z}; });
  }
  HRESULT SetMinDistance(float value, DWORD apply) override {
    // Written as a negation so that NaN, which fails the comparison, is refused along with zero
    // and negative values.
    if (!(value > 0.0f)) return DSERR_INVALIDPARAM;
    return Change(apply, [&](DS3DBUFFER& d) { d.flMinDistance = value; });
  }
  HRESULT SetMaxDistance(float value, DWORD apply) override {
    if (!(value > 0.0f)) return DSERR_INVALIDPARAM;
    return Change(apply, [&](DS3DBUFFER& d) { d.flMaxDistance = value; });
  }
  HRESULT SetMode(DWORD mode, DWORD apply) override {
    if (mode > DS3DMODE_DISABLE) return DSERR_INVALIDPARAM;
    return Change(apply, [&](DS3DBUFFER& d) { d.dwMode = mode; });
  }

 private:
  // Deferred changes wait for the listener's CommitDeferredSettings.
  template <class Edit>
  HRESULT Change(DWORD apply, Edit edit) {
    MixerLock lock;
    Voice& v = *m_voice;
    // Starts from the settings in force only when nothing is pending, so a deferred SetPosition
    // followed by a deferred SetMode keeps both edits.
    if (!v.m_has3dDeferred) v.m_3dDeferred = v.m_3d;
    edit(v.m_3dDeferred);
    v.m_has3dDeferred = apply == DS3D_DEFERRED;
    // An immediate change puts the whole pending copy in force, edits deferred before it included,
    // and leaves nothing for a later commit.
    if (!v.m_has3dDeferred) v.m_3d = v.m_3dDeferred;
    return DS_OK;
  }

  std::shared_ptr<Voice> m_voice;
};

class SecondaryBuffer : public ComObject<IDirectSoundBuffer8> {
 public:
  explicit SecondaryBuffer(std::shared_ptr<Voice> voice) : m_voice(std::move(voice)) {}

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDirectSoundBuffer || riid == IID_IDirectSoundBuffer8)
      return Give(this, ppv);
    // Each request makes a new object, but the settings live in the voice, so they all see the
    // same values.
    if (riid == IID_IDirectSound3DBuffer && (m_voice->Flags() & DSBCAPS_CTRL3D) != 0) {
      *ppv = static_cast<IDirectSound3DBuffer*>(new Buffer3D(m_voice));
      return S_OK;
    }
    return E_NOINTERFACE;
  }

  HRESULT GetCurrentPosition(DWORD* play, DWORD* write) override {
    MixerLock lock;
    const DWORD at = static_cast<DWORD>(m_voice->m_position) * m_voice->Format().nBlockAlign;
    // A one-shot sound can stop beyond its last frame, as when a step of 2 goes from frame 99 to
    // 101 of 100; the cap then reports the buffer's size.
    const DWORD cursor = std::min(at, m_voice->Size());
    if (play) *play = cursor;
    if (write) *write = cursor;
    return DS_OK;
  }
  HRESULT GetFormat(LPWAVEFORMATEX format, DWORD size, DWORD* written) override {
    if (format != nullptr && size < sizeof(WAVEFORMATEX)) return DSERR_INVALIDPARAM;
    if (format != nullptr) *format = m_voice->Format();
    if (written) *written = sizeof(WAVEFORMATEX);
    return DS_OK;
  }
  HRESULT GetVolume(LONG* volume) override { return Read(volume, &Voice::m_volume, DSBCAPS_CTRLVOLUME); }
  HRESULT GetPan(LONG* pan) override { return Read(pan, &Voice::m_pan, DSBCAPS_CTRLPAN); }
  HRESULT GetFrequency(DWORD* frequency) override {
    const HRESULT hr = Read(frequency, &Voice::m_frequency, DSBCAPS_CTRLFREQUENCY);
    // The stored DSBFREQUENCY_ORIGINAL is a marker, not a rate, so the caller gets the format's
    // own rate. The test of hr has to come first, because a null pointer has already failed in
    // Read.
    if (hr == DS_OK && *frequency == DSBFREQUENCY_ORIGINAL) *frequency = m_voice->Format().nSamplesPerSec;
    return hr;
  }
  HRESULT GetStatus(DWORD* status) override {
    if (status == nullptr) return DSERR_INVALIDPARAM;
    MixerLock lock;
    *status = (m_voice->m_playing ? DSBSTATUS_PLAYING : 0) |
              (m_voice->m_playing && m_voice->m_looping ? DSBSTATUS_LOOPING : 0) |
              (m_voice->m_lost ? DSBSTATUS_BUFFERLOST : 0);
    return DS_OK;
  }
  HRESULT Lock(DWORD offset, DWORD bytes, void** p1, DWORD* n1, void** p2, DWORD* n2, DWORD flags) override {
    if (p1 == nullptr || n1 == nullptr) return DSERR_INVALIDPARAM;
    // Held only while the ranges are worked out, not until Unlock. The mixer goes on reading the
    // float copy while the application writes the bytes.
    MixerLock lock;
    const DWORD size = m_voice->Size();
    if (m_voice->m_lost) return DSERR_BUFFERLOST;
    if ((flags & DSBLOCK_ENTIREBUFFER) != 0) {
      offset = 0;
      bytes = size;
    } else if ((flags & DSBLOCK_FROMWRITECURSOR) != 0) {
      // Takes the mixer's lock a second time, which works because it is recursive.
      GetCurrentPosition(nullptr, &offset);
    }
    if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
    *p1 = m_voice->Bytes() + offset;
    *n1 = std::min(bytes, size - offset);
    // The buffer is circular: with 1000 bytes, offset 900 and 200 bytes asked for, the first range
    // is 100 bytes at 900 and the second is 100 at the start.
    const DWORD rest = bytes - *n1;
    if (rest > 0 && (p2 == nullptr || n2 == nullptr)) return DSERR_INVALIDPARAM;
    if (p2) *p2 = rest > 0 ? m_voice->Bytes() : nullptr;
    if (n2) *n2 = rest;
    return DS_OK;
  }
  HRESULT Play(DWORD, DWORD, DWORD flags) override {
    MixerLock lock;
    if (m_voice->m_lost) return DSERR_BUFFERLOST;
    m_voice->m_playing = true;
    m_voice->m_looping = (flags & DSBPLAY_LOOPING) != 0;
    // A one-shot sound that ran to its end starts over, while one stopped halfway goes on from
    // there. A looping one needs no reset, as the resampler wraps its position.
    if (!m_voice->m_looping && m_voice->m_position >= m_voice->Size() / m_voice->Format().nBlockAlign)
      m_voice->m_position = 0.0;
    return DS_OK;
  }
  HRESULT SetCurrentPosition(DWORD position) override {
    MixerLock lock;
    if (position >= m_voice->Size()) return DSERR_INVALIDPARAM;
    // Integer division goes back to the start of a frame: byte 7 with 4-byte frames selects frame
    // 1.
    m_voice->m_position = position / m_voice->Format().nBlockAlign;
    return DS_OK;
  }
  HRESULT SetFormat(LPCWAVEFORMATEX) override { return DSERR_INVALIDCALL; }
  HRESULT SetVolume(LONG volume) override {
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    return Write(volume, &Voice::m_volume, DSBCAPS_CTRLVOLUME);
  }
  HRESULT SetPan(LONG pan) override {
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    return Write(pan, &Voice::m_pan, DSBCAPS_CTRLPAN);
  }
  HRESULT SetFrequency(DWORD frequency) override {
    if (frequency != DSBFREQUENCY_ORIGINAL && (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX))
      return DSERR_INVALIDPARAM;
    return Write(frequency, &Voice::m_frequency, DSBCAPS_CTRLFREQUENCY);
  }
  HRESULT Stop() override {
    MixerLock lock;
    m_voice->m_playing = false;
    return DS_OK;
  }
  HRESULT Unlock(void* p1, DWORD n1, void* p2, DWORD n2) override {
    MixerLock lock;
    if (!Refresh(p1, n1) || !Refresh(p2, n2)) return DSERR_INVALIDPARAM;
    return DS_OK;
  }
  HRESULT Restore() override {
    MixerLock lock;
    // Only the flag is cleared: the samples stay silent and the voice stopped until the
    // application writes and plays again.
    m_voice->m_lost = false;
    return DS_OK;
  }
  HRESULT SetFX(DWORD count, LPDSEFFECTDESC descs, DWORD* results) override {
    if ((m_voice->Flags() & DSBCAPS_CTRLFX) == 0) return DSERR_CONTROLUNAVAIL;
    if (count > 0 && descs == nullptr) return DSERR_INVALIDPARAM;
    MixerLock lock;
    if (m_voice->m_playing) return DSERR_INVALIDCALL;
    std::vector<std::shared_ptr<Effect>> effects;
    HRESULT hr = DS_OK;
    // Goes on after an unknown class so that results gets an entry for each description. The new
    // list is then dropped and the old effects stay.
    for (DWORD i = 0; i < count; ++i) {
      std::shared_ptr<Effect> effect = MakeEffect(descs[i].guidDSFXClass);
      if (results) results[i] = effect ? DSFXR_LOCSOFTWARE : DSFXR_UNKNOWN;
      if (!effect) hr = DSERR_FXUNAVAILABLE;
      effects.push_back(std::move(effect));
    }
    // A count of zero arrives here with an empty list and so removes the effects.
    if (hr == DS_OK) m_voice->m_effects = std::move(effects);
    return hr;
  }
  HRESULT GetObjectInPath(REFGUID effectClass, DWORD index, REFGUID iface, void** ppObject) override {
    if (ppObject == nullptr) return DSERR_INVALIDPARAM;
    *ppObject = nullptr;
    MixerLock lock;
    for (const auto& effect : m_voice->m_effects) {
      // The class test comes first, so index counts only effects of that class: with echo, chorus,
      // echo, index 1 picks the third.
      if (!(effect->Class() == effectClass) || index-- > 0) continue;
      IUnknown* object = MakeEffectObject(effect);
      const HRESULT hr = object->QueryInterface(iface, ppObject);
      // Gives up the local reference; on success the caller has the one that QueryInterface took.
      object->Release();
      return hr;
    }
    return DSERR_OBJECTNOTFOUND;
  }

 private:
  template <class T>
  HRESULT Read(T* out, T Voice::*field, DWORD control) {
    if (out == nullptr) return DSERR_INVALIDPARAM;
    if ((m_voice->Flags() & control) == 0) return DSERR_CONTROLUNAVAIL;
    MixerLock lock;
    *out = (*m_voice).*field;
    return DS_OK;
  }
  template <class T>
  HRESULT Write(T value, T Voice::*field, DWORD control) {
    if ((m_voice->Flags() & control) == 0) return DSERR_CONTROLUNAVAIL;
    MixerLock lock;
    (*m_voice).*field = value;
    return DS_OK;
  }
  // A range handed out by Lock; a null pointer with no bytes is fine.
  bool Refresh(void* p, DWORD n) {
    if (p == nullptr) return n == 0;
    const BYTE* at = static_cast<BYTE*>(p);
    const BYTE* begin = m_voice->Bytes();
    // Compares n with the bytes left instead of adding it to the pointer, so a huge count cannot
    // wrap round and pass.
    if (at < begin || at > begin + m_voice->Size() || n > static_cast<DWORD>(begin + m_voice->Size() - at))
      return false;
    m_voice->Refresh(static_cast<DWORD>(at - begin), n);
    return true;
  }

  std::shared_ptr<Voice> m_voice;
};

}  // namespace

HRESULT CreateSecondaryBuffer(const DSBUFFERDESC& desc, std::shared_ptr<const ListenerState> listener,
                              IDirectSoundBuffer** ppBuffer) {
  if (desc.lpwfxFormat == nullptr || !IsValidPcm(*desc.lpwfxFormat)) return DSERR_BADFORMAT;
  // The size may end in part of a frame; the voice leaves that part out of its float copy.
  if (desc.dwBufferBytes < DSBSIZE_MIN || desc.dwBufferBytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
  // 3D sounds are mono, and the two placement choices exclude each other.
  if ((desc.dwFlags & DSBCAPS_CTRL3D) != 0 && desc.lpwfxFormat->nChannels != 1) return DSERR_INVALIDPARAM;
  if ((desc.dwFlags & DSBCAPS_LOCDEFER) != 0 &&
      (desc.dwFlags & (DSBCAPS_LOCSOFTWARE | DSBCAPS_LOCHARDWARE)) != 0)
    return DSERR_INVALIDPARAM;
  auto voice =
      std::make_shared<Voice>(*desc.lpwfxFormat, desc.dwBufferBytes, desc.dwFlags, std::move(listener));
  *ppBuffer = new SecondaryBuffer(std::move(voice));
  return DS_OK;
}

}  // namespace layer::dsound
