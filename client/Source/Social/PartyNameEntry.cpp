/*
 * Tests a typed party name in two stages and prints a system line for the first rule it breaks.
 * CheckNameText goes first, and only a name it accepts is looked up in the word list of the static
 * data.
 */
#include "PartyNameEntry.h"

#include "CGameInterfaceCl.h"
#include "CStaticGameDataCl.h"
#include "NameCheck.h"
#include "SysMsgOutput.h"

namespace {

constexpr int kChatSystem = 14;
constexpr int kMaxUnits = 12;

}  // namespace

bool CheckPartyNameEntry(const std::u16string& name) {
  switch (CheckNameText(name.c_str(), 3, 1, kMaxUnits, kMaxUnits, true)) {
    case kNameOk:
      break;
    case kNameTooLong:
      PutSysMsg(kChatSystem, 32, 2209, kMaxUnits);
      return false;
    case kNameIdeographicSpace:
    case kNameSpace:
      PutSysMsg(kChatSystem, 85, 2207);
      return false;
    case kNameControl:
      PutSysMsg(kChatSystem, 85, 2206);
      return false;
    case kNameTooShort:
      PutSysMsg(kChatSystem, 85, 2205);
      return false;
    default:
      PutSysMsg(kChatSystem, 65, 2203);
      return false;
  }
  // Party names go through the party's own word list.
  const CStaticGameDataCl* pData = g_pGameInterface != nullptr ? g_pGameInterface->m_pStaticData : nullptr;
  // Only a negative result refuses the name. Without static data the list is passed over and the
  // name is accepted.
  if (pData != nullptr && pData->CheckNgNameB(name.c_str()) < 0) {
    PutSysMsg(kChatSystem, 65, 2204);
    return false;
  }
  return true;
}
