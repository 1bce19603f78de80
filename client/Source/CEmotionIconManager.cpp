/*
 * Keeps one emote balloon per actor id, each made from the animation names that the balloon list
 * gives for an emote number. Init supplies the cache, bank map and list that Show draws on, and
 * Update steps the balloons and drops the finished ones. The free functions at the end reach the
 * manager through the game context.
 */
#include "CEmotionIconManager.h"

#include "CEmotionIcon.h"
#include "CGameContextCl.h"
#include "CSprAnimMap.h"
#include "EmoteList.h"

void CEmotionIconManager::t_IconDeleter::operator()(CEmotionIcon* pIcon) const {
  pIcon->Release();
}

// Defined here, with CSprAnimMap complete, because the header only forward-declares the type its
// unique_ptr must delete.
CEmotionIconManager::CEmotionIconManager() = default;

CEmotionIconManager::~CEmotionIconManager() {
  Clear();
}

bool CEmotionIconManager::Init(qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap,
                               CImageBankMap* pBankMap) {
  m_pBankMap = pBankMap;
  m_pCache = std::make_unique<CSprAnimMap>();
  m_pCache->Init(pFileSys, pPkdMap, false, nullptr);
  if (pFileSys) m_BalloonList.Load(*pFileSys);
  BuildEmoteList();
  return true;
}

CEmotionIcon* CEmotionIconManager::Show(uint64_t actorId, int32_t number) {
  const char* pszIndex = m_BalloonList.Find(CEmoteBalloonList::IndexKey(number));
  const char* pszGroup = m_BalloonList.Find(CEmoteBalloonList::GroupKey(number));
  if (pszIndex == nullptr && pszGroup == nullptr) return nullptr;
  CEmotionIcon* pIcon = CEmotionIcon::Create(m_pCache.get(), m_pBankMap, "emotionamd.pkd",
                                             pszIndex ? pszIndex : "", pszGroup ? pszGroup : "");
  if (pIcon == nullptr) return nullptr;
  // Runs only after Create has succeeded, so a failure above leaves the actor's current balloon
  // playing.
  Erase(actorId);
  m_Icons[actorId].reset(pIcon);
  return pIcon;
}

void CEmotionIconManager::Erase(uint64_t actorId) {
  m_Icons.erase(actorId);
}

CEmotionIcon* CEmotionIconManager::Find(uint64_t actorId) const {
  const auto found = m_Icons.find(actorId);
  return found == m_Icons.end() ? nullptr : found->second.get();
}

void CEmotionIconManager::Update() {
  for (auto it = m_Icons.begin(); it != m_Icons.end();) {
    // erase returns the next valid iterator, so removing a balloon neither skips its neighbour nor
    // breaks the walk.
    if (it->second->Update())
      it = m_Icons.erase(it);
    else
      ++it;
  }
}

void CEmotionIconManager::Clear() {
  // The balloons go before the cache their animations were requested from.
  m_Icons.clear();
  if (m_pCache) m_pCache->Clear();
  m_pCache.reset();
}

namespace {
CEmotionIconManager* ContextIcons() {
  CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr ? pContext->m_pEmotionIcons : nullptr;
}
}  // namespace

void ShowEmotionIcon(uint64_t actorId, int32_t number) {
  if (CEmotionIconManager* pIcons = ContextIcons()) pIcons->Show(actorId, number);
}

void EraseEmotionIcon(uint64_t actorId) {
  if (CEmotionIconManager* pIcons = ContextIcons()) pIcons->Erase(actorId);
}
