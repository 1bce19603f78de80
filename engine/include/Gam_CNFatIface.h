// What the file system asks of a file-allocation table: numeric file IDs
// mapped to names below its root. The system has no table of its own.
#pragma once

namespace qvk {

class CNFatIface {
 public:
  virtual ~CNFatIface() = default;
  // Opens the table file; false when it cannot.
  virtual bool Open(const char* pszPath) = 0;
  virtual void Close() = 0;
  // The name of a file ID.
  virtual const char* GetFileName(int nFileID) = 0;
  virtual int GetMinFileID() = 0;
  virtual int GetMaxFileID() = 0;
};

}  // namespace qvk
