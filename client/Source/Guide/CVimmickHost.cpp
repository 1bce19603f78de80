/*
 * Carries out what the guide asks of the rest of the game, each call as a direct step on the game
 * context, the own character's data, the play windows or the network senders. The class keeps no
 * data, so the services are looked up anew each time; where the context, the character or the game
 * interface is absent, the call does nothing or gives false, null or an empty list.
 */
#include "CVimmickHost.h"

#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "GsRecvCommon.h"
#include "NetRequestSenders.h"
#include "Ui/CGWUIManager.h"
#include "VimmickCells.h"
#include "WebPage.h"

#include <Bas_GNStr.h>
#include <DX9_CNDxGraphics.h>
#include <Gam_CNFileSys.h>
#include <ZivA_CNGameInterfaceX.h>

void CVimmickHost::ReportPageShown(uint32_t dwRequester, int32_t nFile, int32_t nIndex) {
  NetSendHelpTrigger1(dwRequester, uint32_t(nFile), uint32_t(nIndex));
}

void CVimmickHost::ReportTriggerEnd(uint32_t dwRequester, int32_t nResult) {
  NetSendHelpTrigger2(dwRequester, uint32_t(nResult));
}

// The leading :: reaches the global function; without it the method would call itself without end.
void CVimmickHost::OpenWebPage(int32_t nIndex) {
  ::OpenWebPage(nIndex);
}

bool CVimmickHost::IsHelpPagesOpen() {
  const CGameContextCl* context = GetGameContext();
  return context != nullptr && context->IsHtmlHelpOpen();
}

void CVimmickHost::OpenHelpPages(const RECT& rcBrowser, int nMode) {
  if (CGameContextCl* context = GetGameContext()) context->OpenHtmlHelp(rcBrowser, nMode);
}

void CVimmickHost::CloseHelpPages() {
  if (CGameContextCl* context = GetGameContext()) context->CloseHtmlHelp();
}

bool CVimmickHost::IsFullScreen() {
  const qvk::CNGameInterfaceX* game = qvk::g_pNGameInterface;
  return game != nullptr && game->m_pGraphics != nullptr && !game->m_pGraphics->m_bWindowed;
}

CGWBase* CVimmickHost::FindPlayWindow(uint32_t dwId) {
  const CGameContextCl* context = GetGameContext();
  return context != nullptr && context->m_pUIManager != nullptr ? context->m_pUIManager->GetPlayWindow(dwId)
                                                                : nullptr;
}

bool CVimmickHost::TakeOwnChatLine() {
  CMyCharaDataCl* own = GsOwnCharaData();
  if (own == nullptr || own->m_LastChatLine.empty()) return false;
  own->m_LastChatLine.clear();
  return true;
}

void CVimmickHost::ClearOwnChatLine() {
  if (CMyCharaDataCl* own = GsOwnCharaData()) own->m_LastChatLine.clear();
}

// In "vpd0012.csv" the ".csv" is found at 7, so the four characters from 3 are parsed; "vpd.csv"
// has it right at 3 and is refused. On false nNumber is left alone.
bool ParsePageListName(const std::string& name, int32_t& nNumber) {
  const size_t start = name.find("vpd");
  if (start == std::string::npos) return false;
  const size_t end = name.find(".csv", start + 3);
  if (end == std::string::npos || end == start + 3) return false;
  nNumber = VimmickCells::ParseInt(qvk::NToWString(name.substr(start + 3, end - start - 3)));
  return true;
}

std::vector<int32_t> CVimmickHost::ListPageFiles() {
  std::vector<int32_t> numbers;
  const qvk::CNGameInterfaceX* game = qvk::g_pNGameInterface;
  if (game == nullptr || game->m_pFileSys == nullptr) return numbers;
  const std::string pattern = game->m_pFileSys->GetFullPathString("Help/CSV/vpd*.csv");
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return numbers;
  // FindFirstFileA has already filled in the first match, so it is read before the next is asked
  // for.
  do {
    int32_t number = 0;
    if (ParsePageListName(found.cFileName, number)) numbers.push_back(number);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return numbers;
}
