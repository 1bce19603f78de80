// A track of timed keys that writes one or two float values of its owner:
// held keys keep their values until the next key, linear keys move towards
// it. Looping tracks repeat over the time of their last key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct t_KeyFrame {
  float fTime;
  uint32_t dwFlags;  // bit 0: interpolate linearly towards the next key
  float fValue1;
  float fValue2;
};
static_assert(sizeof(t_KeyFrame) == 16);

enum : uint32_t { KEYTRACK_LOOP = 1 };

class CKeyTrack {
 public:
  // The values the track writes (the second may be null).
  void SetTargets(float* pTarget1, float* pTarget2) {
    m_pTarget1 = pTarget1;
    m_pTarget2 = pTarget2;
  }
  // Takes the keys while their times rise from 0 on; writes the first
  // given key's values.
  void SetKeys(const t_KeyFrame* pKeys, int32_t nCount, uint32_t dwMode);
  // Writes the values at the time (nothing with fewer than two keys).
  void Evaluate(float fTime);
  size_t GetKeyCount() const { return m_Keys.size(); }

 private:
  void Write(float fValue1, float fValue2);

  float* m_pTarget1 = nullptr;
  float* m_pTarget2 = nullptr;
  std::vector<t_KeyFrame> m_Keys;
  float m_fLastTime = -1.0f;
  uint32_t m_dwMode = 0;
};
