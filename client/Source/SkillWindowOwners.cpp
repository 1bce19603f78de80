#include "SkillWindowOwners.h"

#include "Ui/CGWRegetSkill.h"
#include "Ui/CGWTechFrame.h"
#include "Ui/CGWUIManager.h"

#include <Net_NetMessangerData.h>

#include <cstring>

namespace {

constexpr uint16_t kDeckEditState = 276;
constexpr int kShowActive = 0x401;

}  // namespace

bool ForwardToSkillWindows(CGWUIManager* pManager, const char* pszOwner, const uint8_t* pMsg, size_t /*uSize*/) {
  if (pManager == nullptr) return false;
  if (std::strcmp(pszOwner, "CGWUIManager::GetTechFrm show") == 0) {
    if (CGWBase* pTech = pManager->GetPlayWindow(kWndTech)) pTech->ShowWindow(kShowActive);
    return true;
  }
  auto* pRelearn = dynamic_cast<CGWRegetSkill*>(pManager->GetPlayWindow(kWndRegetSkill));
  if (std::strcmp(pszOwner, "CGWRegetSkill::Refresh") == 0) {
    if (pRelearn == nullptr) return true;
    if (qvk::t_NNetMessangerData::GetType(pMsg) == kDeckEditState) pRelearn->ShowWindow(kShowActive);
    pRelearn->RequestList();
    return true;
  }
  if (std::strcmp(pszOwner, "CGWRegetSkill::AddTech") == 0) {
    if (pRelearn != nullptr) pRelearn->Fill();
    return true;
  }
  return false;
}
