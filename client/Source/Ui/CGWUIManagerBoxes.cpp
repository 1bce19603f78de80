// The yes/no boxes that the UI manager opens under the desktop.
#include "CGWUIManager.h"

#include "CGWModelessMsgBox.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"

#include <new>

namespace {

constexpr uint32_t kYes = 1;
constexpr uint32_t kNo = 2;
constexpr uint32_t kCloseNotify = 1;

CGWUISystem* PlayUISystem() {
  const CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr ? pContext->m_pUISystem : nullptr;
}

}  // namespace

bool CGWUIManager::ShowInvitationBox(bool bShow, uint32_t dwId, const char16_t* pszCaption,
                                     const char16_t* pszText) {
  CGWUISystem* pUI = PlayUISystem();
  CGWBase* pDesktop = pUI != nullptr ? pUI->GetDesktop() : nullptr;
  if (pDesktop == nullptr) return false;
  CGWBase* pOpen = pUI->FindTopLevelByCtrlID(kInvitationBoxId);
  if (!bShow) {
    auto* pBox = static_cast<CGWModelessMsgBox*>(pOpen);
    if (pBox != nullptr && static_cast<uint32_t>(pBox->m_qwUserTag) == dwId)
      pBox->PostNotify(pBox, kCloseNotify, 0, 0, 0, nullptr);
    return true;
  }
  if (pOpen != nullptr) return false;
  auto* pBox = new (std::nothrow) CGWModelessMsgBox;
  if (pBox == nullptr) return false;
  pBox->SetButton(0, u"はい", kYes);
  pBox->SetButton(1, u"いいえ", kNo);
  // The request value, widened with its sign as the box keeps it.
  pBox->m_qwUserTag = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(dwId)));
  if (pBox->Create(pUI, kInvitationBoxId, pszCaption, pszText, 0, pDesktop, pDesktop, 0)) return true;
  delete pBox;
  return false;
}

bool CGWUIManager::IsInvitationBoxOpen() const {
  CGWUISystem* pUI = PlayUISystem();
  return pUI != nullptr && pUI->FindTopLevelByCtrlID(kInvitationBoxId) != nullptr;
}
