/*
 * Keeps a list of speaking faces for each of three chat windows and draws them as a row of
 * portraits. Speak and Express add or refresh faces in the windows whose filter shows the chat
 * kind, Update ages them and removes finished ones, and Draw places what VisibleSlots picks. The
 * lists own the faces; the pointers given out by AddFace and VisibleSlots hold only until Update
 * or Clear removes the face. Filter and options are read from the game context when needed, so
 * changes take effect without a call here.
 */
#include "CFaceChatManager.h"

#include "CActorCl.h"
#include "CCharaStatus.h"
#include "CGWImageSrcManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "Chat/CChatDataCl.h"
#include "Chat/CChatTypeFilter.h"
#include "Chat/FaceChatOptions.h"
#include "FaceSkin.h"
#include "GsRecvCommon.h"

#include <Gam_CNGameProperty.h>
#include <win32.h>

#include <algorithm>
#include <set>

namespace {

constexpr int kWindows = 3;
constexpr int kRaise = 120;
constexpr uint64_t kPlayerMark = 0xC;

CChatTypeFilter* Filter() {
  const CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr && pContext->m_pChatData != nullptr ? pContext->m_pChatData->GetFilter()
                                                                 : nullptr;
}

bool Hidden(CChatTypeFilter& filter, int nWindow, uint32_t dwKind) {
  return filter.IsHidden(static_cast<uint32_t>(nWindow), dwKind) == 1;
}

int Option(int nWindow, uint32_t dwOption) {
  const CGameContextCl* pContext = GetGameContext();
  // Without options the answer is 0, which makes Draw show nothing and Lifetime choose 20.
  if (pContext == nullptr || pContext->m_pPlayerOption == nullptr) return 0;
  return pContext->m_pPlayerOption->GetInt(
      static_cast<int32_t>(ResolveFaceChatOptionId(static_cast<uint32_t>(nWindow), dwOption)));
}

// Characters drawn from the special resource sets show their own faces.
uint32_t ResourceExpression(uint32_t dwResource, uint32_t dwExpression) {
  static constexpr uint32_t kSet0[] = {5, 7, 11, 10}, kSet2[] = {14, 22, 15, 13};
  // Expressions 0 to 3 go through the table, higher ones take its last entry: for resource 5000,
  // expression 2 becomes 11 and expression 9 becomes 10.
  if (dwResource == 5000 || dwResource == 5001) return dwExpression < 4 ? kSet0[dwExpression] : 10;
  if (dwResource == 5002) return dwExpression < 4 ? kSet2[dwExpression] : 13;
  return dwExpression;
}

uint32_t PortraitExpression(uint64_t qwSpeaker, uint32_t dwExpression, bool bNpc) {
  if (bNpc) return CFaceChatManager::kNpcExpression;
  // The top four bits of the id mark a player, whose expression is used unchanged. Other speakers
  // are looked up, as their look id can call for a different face set.
  if ((qwSpeaker >> 60) == kPlayerMark) return dwExpression;
  const CActorCl* pActor = GsFindActor(qwSpeaker);
  return pActor != nullptr ? ResourceExpression(pActor->GetStatus().m_dwLookId, dwExpression) : dwExpression;
}

// A built face changes its expression; an unbuilt one tries again.
void Refresh(CFaceChatOne& face, const std::u16string& name, uint32_t dwKind, uint32_t dwExpression) {
  // On a built face the name and kind passed in have no effect.
  if (face.IsBuilt())
    face.SetExpression(dwExpression);
  else
    face.SetFace(name.c_str(), face.GetSpeaker(), dwKind, dwExpression);
}

}  // namespace

bool CFaceChatManager::LoadFaceSkin(CGWUiSkinManager& skin, const char* pszFile) {
  if (!skin.Load(pszFile != nullptr ? pszFile : kFaceSkinFile, kFaceChatSkin.data())) return false;
  const CGameContextCl* pContext = GetGameContext();
  // Without a UI system the skin still counts as loaded, but its part images are not added.
  if (pContext != nullptr && pContext->m_pUISystem != nullptr)
    for (int i = 0; i < skin.GetPartCount(); ++i) skin.AddPartImage(pContext->m_pUISystem->GetImageSrc(), i);
  return true;
}

uint32_t CFaceChatManager::Lifetime(int nChoice) {
  switch (nChoice) {
    case 0:
      return 20;
    case 1:
      return 10;
    case 2:
      return 5;
    default:
      return 0;
  }
}

const std::vector<std::unique_ptr<CFaceChatOne>>& CFaceChatManager::Faces(int nWindow) const {
  // A shared empty list lets a const lookup return a reference for a window that has no faces yet.
  static const std::vector<std::unique_ptr<CFaceChatOne>> kNone;
  const auto it = m_Faces.find(nWindow);
  return it != m_Faces.end() ? it->second : kNone;
}

CFaceChatOne* CFaceChatManager::AddFace(int nWindow, const std::u16string& name, uint64_t qwSpeaker,
                                        uint32_t dwKind, uint32_t dwExpression, bool bNpc) {
  auto& faces = m_Faces[nWindow];
  // Counts different speakers, not faces, so one speaker with faces of several kinds counts once.
  std::set<uint64_t> speakers;
  for (const auto& pFace : faces) speakers.insert(pFace->GetSpeaker());
  if (speakers.size() > kMaxSpeakers) return nullptr;
  auto pFace = std::make_unique<CFaceChatOne>();
  pFace->SetFace(name.c_str(), qwSpeaker, dwKind, PortraitExpression(qwSpeaker, dwExpression, bNpc));
  faces.push_back(std::move(pFace));
  // The face sits on the heap, so this pointer stays good when the list grows.
  return faces.back().get();
}

void CFaceChatManager::Speak(uint64_t qwSpeaker, const std::u16string& name, const std::u16string& text,
                             uint32_t dwKind, bool bNpc, uint32_t dwExpression) {
  CChatTypeFilter* pFilter = Filter();
  if (pFilter == nullptr) return;
  for (int n = 1; n <= kWindows; ++n) {
    if (Hidden(*pFilter, n, dwKind)) continue;
    bool bSameKind = false;
    for (const auto& pFace : m_Faces[n]) {
      if (pFace->GetSpeaker() != qwSpeaker) continue;
      // Faces of this speaker take the new text whatever their kind, and keep that kind.
      // VisibleSlots draws just one face per speaker, which may be one of another kind than this
      // line's.
      Refresh(*pFace, name, pFace->GetKind(), dwExpression);
      pFace->Speak(text);
      bSameKind = bSameKind || pFace->GetKind() == dwKind;
    }
    // Speaking in kind 2 with only a kind 1 face present updates that face and then adds one for
    // kind 2. The loop over the list is finished by now, as adding a face would invalidate its
    // iterators.
    if (bSameKind) continue;
    if (CFaceChatOne* pFace = AddFace(n, name, qwSpeaker, dwKind, dwExpression, bNpc)) pFace->Speak(text);
  }
}

void CFaceChatManager::Express(uint64_t qwSpeaker, const std::u16string& name, uint32_t dwKind,
                               uint32_t dwExpression) {
  CChatTypeFilter* pFilter = Filter();
  if (pFilter == nullptr || dwExpression == kIgnoredExpression) return;
  for (int n = 1; n <= kWindows; ++n) {
    if (Hidden(*pFilter, n, dwKind)) continue;
    auto& faces = m_Faces[n];
    const auto it =
        std::find_if(faces.begin(), faces.end(), [&](const auto& p) { return p->GetSpeaker() == qwSpeaker; });
    if (it != faces.end()) {
      Refresh(**it, name, dwKind, dwExpression);
      // The iterator must not be used past this block, because AddFace can move the list's
      // storage.
      if ((*it)->GetKind() == dwKind) continue;
    }
    if (CFaceChatOne* pFace = AddFace(n, name, qwSpeaker, dwKind, dwExpression, false))
      pFace->Restart(timeGetTime());
  }
}

bool CFaceChatManager::HasFace(uint64_t qwSpeaker, uint32_t dwKind) const {
  for (const auto& [n, faces] : m_Faces)
    for (const auto& pFace : faces)
      if (pFace->GetSpeaker() == qwSpeaker && pFace->GetKind() == dwKind) return true;
  return false;
}

void CFaceChatManager::Update(uint32_t dwNow) {
  for (auto& [n, faces] : m_Faces) {
    const uint32_t dwLifetime = Lifetime(Option(n, kOptFaceTime));
    for (const auto& pFace : faces) {
      // Set on each pass, so a changed option also reaches faces already on show.
      pFace->SetLifetime(dwLifetime);
      // Retries a face that could not be built earlier. Success restarts it, so the wait does not
      // use up its lifetime.
      if (!pFace->IsBuilt() &&
          pFace->SetFace(nullptr, pFace->GetSpeaker(), pFace->GetKind(), pFace->GetExpression()))
        pFace->Restart(dwNow);
      pFace->Update(dwNow);
    }
    // Removed after the loop, since erasing inside it would break the iteration.
    std::erase_if(faces, [](const auto& p) { return p->IsFinished(); });
  }
}

std::vector<CFaceChatManager::t_Slot> CFaceChatManager::VisibleSlots(int nWindow) const {
  std::vector<t_Slot> slots;
  CChatTypeFilter* pFilter = Filter();
  const CActorCl* pOwn = GsOwnActor();
  const bool bMine = Option(nWindow, kOptDrawMyFaceChat) != 0,
             bOthers = Option(nWindow, kOptDrawOtherFaceChat) != 0;
  int nLimit = kSlots, nSlide = 0;
  bool bSlidingSeen = false;
  std::set<uint64_t> drawn;
  for (const auto& pFace : Faces(nWindow)) {
    if (static_cast<int>(slots.size()) >= nLimit) break;
    if (!pFace->IsBuilt()) continue;
    const bool bOwn = pOwn != nullptr && pFace->GetSpeaker() == pOwn->m_qwUid;
    if ((bOwn && !bMine) || (!bOwn && !bOthers)) continue;
    const uint32_t k = pFace->GetKind();
    // The filter may have changed since the face was added, so kinds 1, 2 and 4 are tested again;
    // faces of other kinds stay until they finish.
    if ((k == 1 || k == 2 || k == 4) && pFilter != nullptr && Hidden(*pFilter, nWindow, k)) continue;
    // Comes after the tests above, so a face that was skipped does not keep another face of the
    // same speaker from being drawn.
    if (!drawn.insert(pFace->GetSpeaker()).second) continue;
    if (pFace->IsSliding() && !bSlidingSeen) {
      bSlidingSeen = true;
      // The first sliding face shifts itself and those after it left by its slide, which opens a
      // gap at the end of the row; one extra slot fills it. With a slide of 10, slot 1 sits at
      // kSize - 10.
      nLimit = kSlots + 1;
      nSlide = pFace->GetSlide();
    }
    slots.push_back({pFace.get(), CFaceChatOne::kSize * static_cast<int>(slots.size()) - nSlide});
  }
  return slots;
}

void CFaceChatManager::Draw(CGWDrawContext* ctx, int x, int y, int nWindow) const {
  const CActorCl* pOwn = GsOwnActor();
  const CMyCharaDataCl* pOwnData = GsOwnCharaData();
  // Battle is tested on the own actor here and on the character data below; either one suppresses
  // the faces.
  if (Option(nWindow, kOptDrawFaceChat) == 0 || pOwn == nullptr || pOwn->IsInBattle()) return;
  if (pOwnData != nullptr && pOwnData->m_byInBattle != 0) return;
  for (const t_Slot& slot : VisibleSlots(nWindow)) {
    // The frame goes first so that the portrait lies over it. Both are raised by kRaise: y = 500
    // draws at 380.
    CFaceChatOne::DrawFrame(m_Skin, ctx, x + slot.nX, y - kRaise, slot.pFace->GetColor());
    slot.pFace->Draw(ctx, x + slot.nX, y - kRaise);
  }
}

void CFaceChatManager::Clear() {
  m_Faces.clear();
}
