// The one rule by which every key track is looked up and evaluated: the key
// at or before the time, held or interpolated towards the next one, the
// time folded into the track's length when the track repeats.
#pragma once

#include "EffectKeys.h"

#include <cstdint>
#include <vector>

// Index of the key to evaluate at t: -1 for an empty track, 0 for t below 0
// or before the first key, else the last key whose frame is not above t.
template <class K>
int32_t FindKeyAtFrame(const std::vector<K>& track, int32_t t) {
  if (track.empty()) return -1;
  if (t < 0) return 0;
  size_t low = 0;
  size_t high = track.size();
  while (low < high) {  // first key whose frame is above t
    const size_t mid = low + (high - low) / 2;
    if (track[mid].m_nFrame <= t) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low == 0 ? 0 : static_cast<int32_t>(low - 1);
}

// The time a repeating track is read at.
template <class K>
int32_t FoldTrackTime(const std::vector<K>& track, int32_t t, bool bRepeat) {
  if (!bRepeat || track.empty()) return t;
  const int64_t last = track.back().m_nFrame;
  // A last key at or before frame 0 leaves no length to fold into.
  return last <= 0 ? 0 : static_cast<int32_t>(t % (last + 1));
}

// a + (b - a) / frames * elapsed, in that order of operations. The frame
// counts are differences of two 32-bit key frames: 64 bits hold them.
inline float EffectLerp(float a, float b, int64_t nFrames, int64_t nElapsed) {
  if (nFrames == 0) return a;
  return a + (b - a) / static_cast<float>(nFrames) * static_cast<float>(nElapsed);
}

inline float KeyValue(const t_EffectKeyF& k, int) {
  return k.m_fValue;
}
inline float KeyValue(const t_EffectKeyV3& k, int i) {
  return i == 0 ? k.m_vValue.x : i == 1 ? k.m_vValue.y : k.m_vValue.z;
}
inline float KeyValue(const t_EffectKeyV2& k, int i) {
  return k.m_afValue[i];
}
inline float KeyValue(const t_EffectKeyV4& k, int i) {
  return k.m_afValue[i];
}

// What a track gives at t: the key to read and, when it interpolates, the
// next key with the frames between them and the frames since the first.
template <class K>
struct TEffectTrackSpan {
  const K* pKey = nullptr;
  const K* pNext = nullptr;  // null: the key's value is held
  int64_t nFrames = 0;
  int64_t nElapsed = 0;
};

// The span of the track at t; false for an empty track.
template <class K>
bool FindTrackSpan(const std::vector<K>& track, int32_t t, bool bRepeat, TEffectTrackSpan<K>* pSpan) {
  const int32_t tf = FoldTrackTime(track, t, bRepeat);
  const int32_t k = FindKeyAtFrame(track, tf);
  if (k < 0) return false;
  const K& key = track[static_cast<size_t>(k)];
  const size_t next = static_cast<size_t>(k) + 1;
  *pSpan = {&key, nullptr, 0, 0};
  if (key.m_bLerp != 0 && next < track.size()) {
    pSpan->pNext = &track[next];
    pSpan->nFrames = int64_t{track[next].m_nFrame} - key.m_nFrame;
    pSpan->nElapsed = int64_t{tf} - key.m_nFrame;
  }
  return true;
}

// Component i of the value a span gives.
template <class K>
float SpanValue(const TEffectTrackSpan<K>& span, int i) {
  if (span.pNext == nullptr) return KeyValue(*span.pKey, i);
  return EffectLerp(KeyValue(*span.pKey, i), KeyValue(*span.pNext, i), span.nFrames, span.nElapsed);
}

// Component i of the track at t into *pOut; false (nothing written) for an
// empty track.
template <class K>
bool EvalTrackComponent(const std::vector<K>& track, int32_t t, bool bRepeat, int i, float* pOut) {
  TEffectTrackSpan<K> span;
  if (!FindTrackSpan(track, t, bRepeat, &span)) return false;
  *pOut = SpanValue(span, i);
  return true;
}

// The value of an F track; false for an empty track (the caller keeps its own).
// Most tracks are empty: that test stays at the caller.
inline bool EvalTrack(const std::vector<t_EffectKeyF>& track, int32_t t, bool bRepeat, float* pOut) {
  return !track.empty() && EvalTrackComponent(track, t, bRepeat, 0, pOut);
}

// Every component of a V2, V3 or V4 track into pOut[0..n-1]: the keys are
// looked up once for all of them, each component as EvalTrackComponent
// gives it.
template <class K>
bool EvalTrackVector(const std::vector<K>& track, int32_t t, bool bRepeat, int n, float* pOut) {
  TEffectTrackSpan<K> span;
  if (!FindTrackSpan(track, t, bRepeat, &span)) return false;
  for (int i = 0; i < n; ++i) pOut[i] = SpanValue(span, i);
  return true;
}

inline bool EvalTrack(const std::vector<t_EffectKeyV3>& track, int32_t t, bool bRepeat, qvk::CNVec3* pOut) {
  float v[3];
  if (track.empty() || !EvalTrackVector(track, t, bRepeat, 3, v)) return false;
  *pOut = qvk::CNVec3(v[0], v[1], v[2]);
  return true;
}

// A track value that ends in a colour channel: truncated toward zero, low
// eight bits kept (no clamping).
uint8_t EffectColorChannel(float fValue);
