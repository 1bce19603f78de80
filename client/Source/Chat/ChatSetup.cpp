#include "ChatSetup.h"

#include "CChatCommandSet.h"
#include "CChatDataCl.h"
#include "CChatPortsCl.h"
#include "CGameContextCl.h"
#include "UserDataFiles.h"

#include <new>

CChatDataCl* NewChatData() {
  return new (std::nothrow) CChatDataCl(std::make_unique<CChatPortsCl>());
}

void PrepareChatForFloor(CGameContextCl& context, const CMyCharaDataCl& own) {
  if (context.m_pChatCommands != nullptr) context.m_pChatCommands->Build(0, GetChatCommandTable(), nullptr, nullptr, 0);
  if (context.m_pChatData != nullptr) context.m_pChatData->ReloadChatTypeFilter(MakeUserDataPath(own, "chatfilter.cfs"));
}
