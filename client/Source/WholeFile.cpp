#include "WholeFile.h"

#include <Sys_CNFile.h>
#include <Sys_NFileBytes.h>

bool ReadWholeFile(const std::string& strPath, std::vector<BYTE>& bytes) {
  qvk::CNFile file;
  return file.OpenRead(strPath.c_str()) && qvk::NReadFileFrom(file, 0, file.GetSize(nullptr), bytes);
}

bool WriteWholeFile(const std::string& strPath, const std::string& bytes) {
  qvk::CNFile file;
  DWORD written = 0;
  return file.OpenWrite(strPath.c_str(), false) &&
         file.Write(bytes.data(), static_cast<DWORD>(bytes.size()), &written) && written == bytes.size();
}
