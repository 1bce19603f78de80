/*
 * Reads and writes files in one piece; replacing goes through a ".tmp" neighbour that is renamed
 * over the target only after a complete write.
 */
#include "WholeFile.h"

#include <Sys_CNFile.h>
#include <Sys_NFileBytes.h>
#include <layer/paths.h>

#include <cstdio>

bool ReadWholeFile(const std::string& strPath, std::vector<BYTE>& bytes) {
  qvk::CNFile file;
  return file.OpenRead(strPath.c_str()) && qvk::NReadFileFrom(file, 0, file.GetSize(nullptr), bytes);
}

bool WriteWholeFile(const std::string& strPath, const std::string& bytes) {
  qvk::CNFile file;
  DWORD written = 0;
  // The count is compared with the full size, so a short write counts as a failure.
  return file.OpenWrite(strPath.c_str(), false) &&
         file.Write(bytes.data(), static_cast<DWORD>(bytes.size()), &written) && written == bytes.size();
}

bool ReplaceWholeFile(const std::string& strPath, const std::string& bytes) {
  const std::string temp = strPath + ".tmp";
  if (!WriteWholeFile(temp, bytes)) {
    DeleteFileA(temp.c_str());
    return false;
  }
  // std::rename works on host paths, so both names are converted first.
  std::string hostTemp, hostPath;
  if (layer::ToHostPath(temp.c_str(), hostTemp) && layer::ToHostPath(strPath.c_str(), hostPath) &&
      std::rename(hostTemp.c_str(), hostPath.c_str()) == 0)
    return true;
  DeleteFileA(temp.c_str());
  return false;
}
