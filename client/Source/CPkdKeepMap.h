// Keeps every packed archive handed to it loaded for as long as it lives, so
// that caches which let go of an archive do not make it load again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

namespace qvk {
class CNPkdFileHandle;
}

class CPkdKeepMap {
 public:
  CPkdKeepMap() = default;
  ~CPkdKeepMap();
  CPkdKeepMap(const CPkdKeepMap&) = delete;
  CPkdKeepMap& operator=(const CPkdKeepMap&) = delete;

  // Keeps the archive with a reference of its own: false for null, true
  // when kept (already or now).
  bool Keep(qvk::CNPkdFileHandle* pArchive, uint32_t dwValue0, uint32_t dwValue1);
  size_t GetKeptNum() const { return m_Kept.size(); }

 private:
  struct t_Kept {
    qvk::CNPkdFileHandle* pArchive;
    uint32_t dwValue0, dwValue1;
  };
  std::map<const qvk::CNPkdFileHandle*, t_Kept> m_Kept;
};
