// One packed archive loaded by the archive map: counted, owning the image
// once it has been checked, deciphered and its members' digests compared,
// with its members found by name without regard to case.
#pragma once

#include "Gam_CNFileMapRecord.h"
#include "Gam_Pkd.h"

#include <map>
#include <string>

namespace qvk {

class CNPkdFileMap;

class CNPkdFileHandle : public CNFileMapRecord {
 public:
  bool IsFailed() const override { return m_dwFailure != NPKD_FAIL_NONE; }
  // NPKD_FAIL_NONE, or why the archive failed.
  uint32_t GetFailure() const { return m_dwFailure; }

  // The member's entry index; -1 for an empty name, an archive failed or not
  // loaded yet, or a name it does not hold.
  int FindEntry(const char* pszFileName) const;
  // The member's plain data inside the image (its size into *pdwSize when
  // given); null for an archive failed or not loaded yet, a member without
  // data or an index outside the entry table.
  const BYTE* GetEntryData(int nIndex, uint32_t* pdwSize = nullptr) const;
  // FindEntry, then GetEntryData.
  const BYTE* GetFileData(const char* pszFileName, uint32_t* pdwSize = nullptr) const;
  using CNFileMapRecord::RemoveCallback;

 protected:
  void SetLoadFailed() override { m_dwFailure = NPKD_FAIL_LOAD; }
  // Opens the loaded image; a failed check keeps the callbacks from running.
  bool TakeLoad(CNFileHandle* pHandle) override;

 private:
  friend class CNPkdFileMap;

  struct t_NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
  };

  CNPkdFileHandle(CNPkdFileMap* pMap, const char* pszName, const std::string& strKey);
  ~CNPkdFileHandle() override = default;

  CNPkdImage GetImage() const;

  uint32_t m_dwFailure = NPKD_FAIL_NONE;
  // The loaded bytes once they passed the checks; null until then.
  BYTE* m_pImage = nullptr;
  std::string m_strKey;
  std::map<std::string, int, t_NoCaseLess> m_MemberMap;
};

// A user's completion callback: the record and the user's value.
using NPkdFileCallback = void (*)(CNPkdFileHandle* pHandle, void* pValue);

}  // namespace qvk
