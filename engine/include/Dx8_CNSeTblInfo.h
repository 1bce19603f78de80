// One registered table of sound-effect records: the game's own array (not
// owned), the folder its file and pack names are relative to, and its mute.
#pragma once

#include <cstdint>
#include <string>

namespace qvk {

constexpr int NSE_NAME_LEN = 64;
constexpr uint32_t NSE_MODE_3D = 1;

// One effect record, as the game's tables hold them.
struct NSeTblRec {
  char m_szFileName[NSE_NAME_LEN];  // the RIFF WAVE file, or the member in the pack; empty: no record
  char m_szPackName[NSE_NAME_LEN];  // empty for a loose file
  uint32_t m_dwMode;                // NSE_MODE_3D, else a plain buffer
  uint32_t m_dwEffectMask;
  uint32_t m_dwPlayFlags;  // DSBPLAY_LOOPING
  float m_fMinDistance;
  float m_fMaxDistance;
  float m_fNearDistance;  // within it a 3D effect plays without 3D processing
  float m_fVolume;        // 0..10
  uint32_t m_dwPriority;  // larger wins
};

class CNSeTblInfo {
 public:
  CNSeTblInfo(int nCount, const NSeTblRec* pRecords, std::string strFolder)
      : m_nCount(nCount), m_pRecords(pRecords), m_strFolder(std::move(strFolder)) {}
  virtual ~CNSeTblInfo() = default;

  int m_nCount;
  const NSeTblRec* m_pRecords;
  std::string m_strFolder;
  bool m_bMute = false;
};

}  // namespace qvk
