// One data image of a field map as it is requested from the shared-file map:
// the file name, the counted handle of the shared loaded bytes and the error
// state. The map data and the map image info each hold one; the bytes stay
// owned by the shared file.
#pragma once

#include <cstdint>
#include <string>

namespace qvk {
class CNSharedFileHandle;
class CNSharedFileMap;
}  // namespace qvk

class CSharedDataImage {
 public:
  CSharedDataImage() = default;
  ~CSharedDataImage() { Release(); }
  CSharedDataImage(const CSharedDataImage&) = delete;
  CSharedDataImage& operator=(const CSharedDataImage&) = delete;

  // Releases the handle and forgets the name, the map and the error.
  void Release();
  // Requests the file, shared by name, loaded at once with bWait. False
  // without error for no map or no name; false with the error set when the
  // request gives no handle.
  bool Open(const char* pszName, qvk::CNSharedFileMap* pMap, bool bWait);
  // -1 error (set now when the shared file reports its load failed), 0 still
  // loading, 1 the bytes are there or nothing was requested.
  int32_t PollData();
  void SetError() { m_bError = true; }

  bool IsError() const { return m_bError; }
  bool HasHandle() const { return m_pHandle != nullptr; }
  // The loaded bytes (null until there) and their count. Writing is for the
  // checked flag only: every user of the shared file sees it.
  uint8_t* GetData() const;
  uint32_t GetSize() const;
  const std::string& GetName() const { return m_strName; }
  qvk::CNSharedFileMap* GetMap() const { return m_pMap; }

 private:
  std::string m_strName;
  bool m_bError = false;
  qvk::CNSharedFileMap* m_pMap = nullptr;
  qvk::CNSharedFileHandle* m_pHandle = nullptr;
};
