/*
 * Builds the two file paths of a numbered background from one process-wide folder and puts the
 * resulting layout into the caller's slot. The folder must be set before a load, since the paths
 * are put together at load time.
 */
#include "BattleBg.h"

#include "BtlBgLayout.h"

#include <Bas_GNStr.h>
#include <ZivA_CNGameInterfaceX.h>

#include <cstdio>
#include <new>
#include <string>

namespace {

constexpr size_t kFolderUnits = 260;
char g_szBattleBgFolder[kFolderUnits] = {};

std::string FileOf(const char* pszFormat, int32_t iNumber) {
  char name[32];
  std::snprintf(name, sizeof name, pszFormat, iNumber);
  return qvk::NMakePathString(g_szBattleBgFolder, name);
}

}  // namespace

void SetBattleBgFolder(const char* pszFolder) {
  std::snprintf(g_szBattleBgFolder, kFolderUnits, "%s", pszFolder ? pszFolder : "");
}

const char* GetBattleBgFolder() {
  return g_szBattleBgFolder;
}

bool LoadBattleBg(std::unique_ptr<t_BtlBgLayout>& holder, int32_t iNumber, CImageBankMap* pBankMap,
                  bool bQueued) {
  // The old layout goes first, so its bank is released before another is opened, and the slot
  // stays empty on -1 or a failed allocation.
  holder.reset();
  if (iNumber == -1) return false;
  holder.reset(new (std::nothrow) t_BtlBgLayout);
  if (!holder) return false;
  const qvk::CNGameInterfaceX* services = qvk::g_pNGameInterface;
  holder->Read(services ? services->m_pFileSys : nullptr, FileOf("BBg%04d.inf", iNumber).c_str(),
               FileOf("BBg%04d.bnd", iNumber).c_str(), pBankMap, bQueued);
  return true;
}
