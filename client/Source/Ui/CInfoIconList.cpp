/*
 * Keeps an ordered list of notice kinds and maps each kind to a window and an animation file. Add
 * asks Has first, so a repeated notice keeps its earlier place, and Update drops the kinds whose
 * window, found by WindowOf, is visible.
 */
#include "CInfoIconList.h"

#include "CGWPlayWindows.h"

#include <algorithm>

bool CInfoIconList::Add(uint32_t dwKind) {
  if (Has(dwKind)) return false;
  m_Kinds.push_back(dwKind);
  return true;
}

void CInfoIconList::Remove(uint32_t dwKind) {
  m_Kinds.erase(std::remove(m_Kinds.begin(), m_Kinds.end(), dwKind), m_Kinds.end());
}

bool CInfoIconList::Has(uint32_t dwKind) const {
  return std::find(m_Kinds.begin(), m_Kinds.end(), dwKind) != m_Kinds.end();
}

void CInfoIconList::Update(const std::function<bool(uint32_t dwWindowId)>& isVisible) {
  m_Kinds.erase(std::remove_if(m_Kinds.begin(), m_Kinds.end(),
                               [&isVisible](uint32_t dwKind) {
                                 const uint32_t dwWindow = WindowOf(dwKind);
                                 // Whisper, friend and unknown kinds have window 0 and are never
                                 // dropped here; they stay until Remove, Clear or Init. Testing
                                 // for 0 first also spares the callback a meaningless id.
                                 return dwWindow != 0 && isVisible(dwWindow);
                               }),
                m_Kinds.end());
}

uint32_t CInfoIconList::WindowOf(uint32_t dwKind) {
  switch (dwKind) {
    case kLevelUp:
      return kWndStatus;
    case kParty:
      return kWndParty;
    case kLottery:
      return kWndLotItem;
    case kBroken:
      return kWndInventory;
    default:
      return 0;
  }
}

// Level up and every unlisted kind share the default, so the result is never null.
const char* CInfoIconList::AnimationOf(uint32_t dwKind) {
  switch (dwKind) {
    case kWhisper:
      return "ui/image/whis.amd";
    case kParty:
      return "ui/image/party.amd";
    case kLottery:
      return "ui/image/rot.amd";
    case kFriend:
      return "ui/image/friend.amd";
    case kBroken:
      return "ui/image/break.amd";
    default:
      return "ui/image/lvup.amd";
  }
}
