/*
 * Plays a movie file through a holder that also listens to the window's messages. Starting
 * resolves the path, registers the holder and then starts it; dropping stops it, unregisters it
 * and deletes it. The caller owns the holder but should end it with DropMovieHolder, because the
 * router is given a bare pointer.
 */
#include "MoviePlayback.h"

#include "CGameInterfaceCl.h"
#include "CGameSoundCl.h"
#include "CVideoWindowMsgCallback.h"

#include <DX9_CNDsWmvPlayer.h>
#include <Gam_CNFileSys.h>
#include <Win_CWinMsgRouter.h>

namespace {

constexpr float kFullVolume = 10.0f;

}  // namespace

std::unique_ptr<CVideoWindowMsgCallback> StartMovieHolder(const std::string& strFile) {
  if (g_pGameInterface == nullptr || g_pGameInterface->m_pFileSys == nullptr) return nullptr;
  const std::string strPath = g_pGameInterface->m_pFileSys->GetFullPathString(strFile.c_str());
  const DWORD dwAttributes = GetFileAttributesA(strPath.c_str());
  // A folder of that name has valid attributes too, so it is ruled out separately.
  if (strPath.empty() || dwAttributes == INVALID_FILE_ATTRIBUTES ||
      (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return nullptr;
  auto pHolder = std::make_unique<CVideoWindowMsgCallback>(GetGameSound());
  if (g_pGameInterface->m_pWinMsgRouter != nullptr)
    g_pGameInterface->m_pWinMsgRouter->AddCallback(pHolder.get());
  // The holder is already registered here, so a failed start must go through the full drop; that
  // also empties pHolder, and null is returned.
  if (!pHolder->Start(strPath.c_str(), kFullVolume)) DropMovieHolder(pHolder);
  return pHolder;
}

void DropMovieHolder(std::unique_ptr<CVideoWindowMsgCallback>& pHolder) {
  if (pHolder == nullptr) return;
  pHolder->Stop();
  // Has to come before the reset, or the router would be left with a pointer to a deleted holder.
  if (g_pGameInterface != nullptr && g_pGameInterface->m_pWinMsgRouter != nullptr)
    g_pGameInterface->m_pWinMsgRouter->RemoveCallback(pHolder.get());
  pHolder.reset();
}

// The holder stays alive and registered; DropMovieHolder is still needed afterwards.
void StopMoviePlayer(const CVideoWindowMsgCallback* pHolder) {
  if (pHolder != nullptr && pHolder->GetPlayer() != nullptr) pHolder->GetPlayer()->Stop();
}
