/*
 * Runs an element's sound track against its age. A due start key plays a sound and records it in
 * the parameters' sound list; a stop key removes the entries with its id. The list then drives the
 * per-step position and volume updates, and StopEffectSoundCues empties it later. Keys carry their
 * own fired mark, so the track itself is changed as it plays.
 */
#include "EffectSoundCues.h"

#include "CEffectObj.h"
#include "EffectElementCommon.h"
#include "EffectElementPos.h"
#include "EffectKeys.h"
#include "EffectSoundCueStop.h"

#include <Dx8_CNSeManager2.h>
#include <Dx8_CNSeTblInfo.h>

namespace {

constexpr uint32_t kKindMask = 0xF00, kStart = 0x100, kStop = 0x200;
constexpr uint32_t kLoops = 0x1, kPositional = 0x2, kFollows = 0x10, kFixedPlace = 0x20;
constexpr uint32_t kLoopsWithElement = 0x1001;
constexpr uint32_t kFired = 0x80000000u;
constexpr float kVolume = 10.0f;
constexpr uint32_t kLoopingPlay = 0x1;  // DSBPLAY_LOOPING

// The element's position on the sound plane: depth becomes the second axis.
qvk::CNVec3 SoundPlane(const qvk::CNVec3& p) {
  return {p.x, -p.z, 0.0f};
}

}  // namespace

void StartSoundCue(qvk::CNSeManager2* pSe, t_EffectKeySound& cue, CEffectObj& obj) {
  if (pSe == nullptr || pSe->IsTableMuted(0)) return;
  const qvk::NSeTblRec* pEntry = pSe->GetTable(0) != nullptr ? pSe->GetRecord(0, cue.m_nSoundId) : nullptr;
  if (pEntry == nullptr) return;
  const CEffectParam& p = *obj.m_refParam;
  t_EffectSoundCue playing;
  playing.m_nSoundId = cue.m_nSoundId;
  // Whether a sound loops or is positional comes from its table entry, so values left in the key
  // are cleared first.
  cue.m_dwSoundFlags &= ~(kLoops | kPositional);
  playing.m_dwCueFlags = cue.m_dwSoundFlags;
  qvk::CNVec3 at;
  const qvk::CNVec3* pAt = nullptr;
  if ((pEntry->m_dwMode & qvk::NSE_MODE_3D) != 0) {
    cue.m_dwSoundFlags |= kPositional;
    playing.m_dwCueFlags |= kPositional;
    if ((cue.m_dwSoundFlags & kFixedPlace) != 0) {
      // A fixed place is already in sound-plane coordinates and skips the SoundPlane conversion.
      at = {cue.m_anSoundArg[0], cue.m_anSoundArg[1], cue.m_anSoundArg[2]};
    } else {
      cue.m_dwSoundFlags |= kFollows;
      playing.m_dwCueFlags |= kFollows;
      playing.m_vPos = GetEffectPos(obj, p, p.m_vPos);
      at = SoundPlane(playing.m_vPos);
    }
    pAt = &at;
  }
  playing.m_dwHandle = pSe->Play(0, cue.m_nSoundId, pAt, kVolume, 0);
  if ((pEntry->m_dwPlayFlags & kLoopingPlay) != 0) {
    cue.m_dwSoundFlags |= kLoops;
    // These bits make StopEffectSoundCues end a looping sound even when it stops flagged cues
    // only.
    playing.m_dwCueFlags |= kLoopsWithElement;
  }
  obj.m_refParam->m_lstSounds.push_back(playing);
}

// Every entry with the id goes, not just the latest, and the entries go even when no manager can
// take the stop request.
void StopSoundCue(CEffectObj& obj, const t_EffectKeySound& cue) {
  qvk::CNSeManager2* pSe = EffectSeManager();
  std::list<t_EffectSoundCue>& sounds = obj.m_refParam->m_lstSounds;
  for (auto it = sounds.begin(); it != sounds.end();) {
    if (it->m_nSoundId != cue.m_nSoundId) {
      ++it;
      continue;
    }
    if (it->m_dwHandle != 0 && pSe != nullptr) pSe->RequestStop(it->m_dwHandle);
    it = sounds.erase(it);
  }
}

void PlayEffectSoundCues(CEffectObj* pObj) {
  CEffectParam* pParam = pObj->m_refParam.Get();
  if (pParam == nullptr) return;
  CEffectParam& p = *pParam;
  if (p.m_trkSound.empty() && p.m_lstSounds.empty()) return;  // most elements: no sound
  const int32_t a = EffectAge(pObj->m_nFrame, p.m_nDelay);
  qvk::CNSeManager2* pSe = EffectSeManager();
  for (t_EffectKeySound& cue : p.m_trkSound) {
    // A key is due from its frame onwards, so a step that jumps over it still fires it: a key at
    // frame 5 fires when the age goes from 4 to 7.
    if ((cue.m_dwSoundFlags & kFired) != 0 || a < cue.m_nFrame) continue;
    const uint32_t dwKind = cue.m_dwSoundFlags & kKindMask;
    if (dwKind == kStart) {
      StartSoundCue(pSe, cue, *pObj);
    } else if (dwKind == kStop) {
      StopSoundCue(*pObj, cue);
    }
    // Marked even if nothing could be played, so a failed start is not tried again.
    cue.m_dwSoundFlags |= kFired;
  }
  if (pSe == nullptr) return;
  for (t_EffectSoundCue& sound : p.m_lstSounds) {
    if ((sound.m_dwCueFlags & (kPositional | kFollows)) == (kPositional | kFollows)) {
      sound.m_vPos = GetEffectPos(*pObj, p, p.m_vPos);
      pSe->SetPosition(sound.m_dwHandle, SoundPlane(sound.m_vPos));
    }
    pSe->SetVolume(sound.m_dwHandle, kVolume);
  }
}
