/*
 * Wraps a GDI scalable font resource: a resource file is made from a font file, or an existing one
 * is reused, then installed, removed and perhaps deleted. Create must succeed first, since the
 * add, remove and delete steps work on the file name it stores. m_nAddType records which way the
 * font was added, so that Remove picks the matching GDI call. Windows are told of each successful
 * add or removal.
 */
#include "Sys_CNFontResource.h"

#include "Bas_GNStr.h"
#include "Sys_CNLoadLibrary.h"
#include "Sys_CustomAssert.h"
#include "Sys_NFileFunc.h"

namespace qvk {
namespace {

constexpr uint32_t kNotAdded = 0;
constexpr uint32_t kAddedPlain = 1;
constexpr uint32_t kAddedEx = 2;

using AddFontResourceExProc = int (*)(LPCSTR, DWORD, LPVOID);
using RemoveFontResourceExProc = BOOL (*)(LPCSTR, DWORD, LPVOID);

void BroadcastFontChange() {
  // Sent, not posted: the call waits until the top-level windows have handled the message.
  SendMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
}

LPVOID ReservedValue(uint32_t uReserved) {
  return reinterpret_cast<LPVOID>(static_cast<uintptr_t>(uReserved));
}

// gdi32's export of the name, found through a library that the holder frees.
template <typename Proc>
Proc FindGdiProc(CNLoadLibrary& library, const char* pszName) {
  if (!library.Load("gdi32.dll")) return nullptr;
  FARPROC proc = GetProcAddress(library.GetModule(), pszName);
  return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(proc));
}

}  // namespace

bool CNFontResource::Create(uint32_t uHidden, const char* pszResFile, const char* pszFontFile,
                            const char* pszFontDir, bool bDelete) {
  if (IsStrEmpty(pszResFile)) {
    NASSERT_FAIL("フォント名がありません");
    return false;
  }
  if (!m_strResFile.empty()) {
    NASSERT_FAIL("Destroy()を行う必要があります");
    return false;
  }
  SplitFontPath(pszFontFile, pszFontDir);
  // A size other than 0xFFFFFFFF counts as an existing file. Without bDelete it is reused
  // unchanged and Destroy leaves it on disk; with bDelete it goes first, as
  // CreateScalableFontResourceA fails when the file exists.
  if (NGetFileSize(pszResFile, nullptr) != 0xFFFFFFFF) {
    if (!bDelete) {
      m_strResFile = pszResFile;
      m_bDelete = false;
      return true;
    }
    NDeleteFile(pszResFile);
  }
  if (!CreateScalableFontResourceA(uHidden, pszResFile, pszFontFile, pszFontDir)) return false;
  m_strResFile = pszResFile;
  m_bDelete = bDelete;
  return true;
}

void CNFontResource::SplitFontPath(const char* pszFontFile, const char* pszFontDir) {
  const char* pszFile = pszFontFile ? pszFontFile : "";
  if (!IsStrEmpty(pszFontDir)) {
    m_strFontPath = NMakePathString(pszFontDir, pszFile);
    m_strFontDir = pszFontDir;
    m_strFontFile = pszFile;
    return;
  }
  char szDrive[MAX_PATH] = {};
  char szDir[MAX_PATH] = {};
  char szName[MAX_PATH] = {};
  char szExt[MAX_PATH] = {};
  // Without a directory argument the path itself is cut up: "C:\fonts\a.ttf" gives the directory
  // "C:\fonts\", trailing backslash kept, and the file "a.ttf".
  _splitpath(pszFile, szDrive, szDir, szName, szExt);
  char szJoined[MAX_PATH] = {};
  _makepath(szJoined, szDrive, szDir, nullptr, nullptr);
  m_strFontDir = szJoined;
  _makepath(szJoined, nullptr, nullptr, szName, szExt);
  m_strFontFile = szJoined;
  m_strFontPath = pszFile;
}

bool CNFontResource::Add() {
  NASSERT(m_nAddType == 0);
  if (AddFontResourceA(m_strResFile.c_str()) == 0) return false;
  m_nAddType = kAddedPlain;
  BroadcastFontChange();
  return true;
}

bool CNFontResource::AddEx(uint32_t uFlags, uint32_t uReserved) {
  NASSERT(m_nAddType == 0);
  CNLoadLibrary gdi32;
  auto pfnAdd = FindGdiProc<AddFontResourceExProc>(gdi32, "AddFontResourceExA");
  if (!pfnAdd || pfnAdd(m_strResFile.c_str(), uFlags, ReservedValue(uReserved)) == 0) return false;
  // RemoveFontResourceExA must get the same flags as the add, so they are kept for RemoveEx.
  m_nAddFlags = uFlags;
  m_nAddReserved = uReserved;
  m_nAddType = kAddedEx;
  BroadcastFontChange();
  return true;
}

bool CNFontResource::Remove() {
  if (m_nAddType == kNotAdded) return true;
  if (m_nAddType == kAddedEx) return RemoveEx();
  const bool bRemoved = RemoveFontResourceA(m_strResFile.c_str()) != FALSE;
  // Cleared even when the removal fails, so a second Remove returns true without trying again.
  m_nAddType = kNotAdded;
  if (bRemoved) BroadcastFontChange();
  return bRemoved;
}

bool CNFontResource::RemoveEx() {
  CNLoadLibrary gdi32;
  auto pfnRemove = FindGdiProc<RemoveFontResourceExProc>(gdi32, "RemoveFontResourceExA");
  if (!pfnRemove) return false;
  const bool bRemoved = pfnRemove(m_strResFile.c_str(), m_nAddFlags, ReservedValue(m_nAddReserved)) != FALSE;
  m_nAddType = kNotAdded;
  m_nAddFlags = 0;
  m_nAddReserved = 0;
  if (bRemoved) BroadcastFontChange();
  return bRemoved;
}

void CNFontResource::Destroy() {
  // Comes first, because it still needs m_strResFile, which is cleared below.
  Remove();
  if (!m_bDelete) return;
  if (!m_strResFile.empty()) DeleteFileA(m_strResFile.c_str());
  m_bDelete = false;
  m_strResFile.clear();
  m_strFontDir.clear();
  m_strFontFile.clear();
  m_strFontPath.clear();
}

}  // namespace qvk
