/*
 * Creates the chat data and refreshes the chat for a floor: the completion list first, then the
 * command set that fills it, then the character's type filter. Each part is skipped when the
 * context lacks its object; without a window manager the commands are still built, with a null
 * completion.
 */
#include "ChatSetup.h"

#include "CChatCommandSet.h"
#include "CChatDataCl.h"
#include "CChatPortsCl.h"
#include "CGameContextCl.h"
#include "CGWChatWndManager.h"
#include "CGWUIManager.h"
#include "UserDataFiles.h"

#include <Sys_CNTextComplement.h>

#include <new>

CChatDataCl* NewChatData() {
  return new (std::nothrow) CChatDataCl(std::make_unique<CChatPortsCl>());
}

namespace {

constexpr uint32_t kCommandWord = 0;  // the completion tag of the command names

}  // namespace

// The chat windows' completion is filled anew with the commands' names.
void PrepareChatForFloor(CGameContextCl& context, const CMyCharaDataCl& own) {
  CGWChatWndManager* pWindows = context.m_pUIManager != nullptr ? context.m_pUIManager->GetChatManager() : nullptr;
  qvk::TNref_ptr<qvk::CNTextComplement> completion;
  if (pWindows != nullptr) {
    completion = pWindows->GetCompletion();
    if (completion.Get() == nullptr) completion = qvk::TNref_ptr<qvk::CNTextComplement>(new qvk::CNTextComplement);
    // The windows' existing list is reused when there is one, so clearing it keeps entries of an
    // earlier build from staying.
    completion->Clear();
  }
  if (context.m_pChatCommands != nullptr)
    context.m_pChatCommands->Build(0, GetChatCommandTable(), nullptr, completion.Get(), kCommandWord);
  if (pWindows != nullptr) pWindows->SetCompletion(completion);
  if (context.m_pChatData != nullptr) context.m_pChatData->ReloadChatTypeFilter(MakeUserDataPath(own, "chatfilter.cfs"));
}
