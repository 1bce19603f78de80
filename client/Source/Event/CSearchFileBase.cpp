/*
 * Walks a folder depth first through the Win32 find functions, handing the caller's context to
 * OnFile unchanged.
 */
#include "CSearchFileBase.h"

#include <win32.h>

#include <cstring>
#include <string>

bool CSearchFileBase::AllowFolder(const char* pszName) {
  // Entering "." or ".." would walk the same folder again or climb to its parent without end.
  return m_bRecursive && std::strcmp(pszName, ".") != 0 && std::strcmp(pszName, "..") != 0 && pszName[0] != '_';
}

void CSearchFileBase::Search(const char* pszFolder, void* pContext) {
  const std::string folder(pszFolder);
  WIN32_FIND_DATAA entry{};
  HANDLE hFind = FindFirstFileA((folder + "\\*.*").c_str(), &entry);
  // A folder that cannot be listed is passed over silently.
  if (hFind == INVALID_HANDLE_VALUE) return;
  do {
    const std::string path = folder + "\\" + entry.cFileName;
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
      OnFile(path.c_str(), pContext);
    else if (AllowFolder(entry.cFileName))
      Search(path.c_str(), pContext);
  } while (FindNextFileA(hFind, &entry));
  FindClose(hFind);
}
