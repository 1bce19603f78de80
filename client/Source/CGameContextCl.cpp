/*
 * Builds and tears down one run's game state in two layers: Create makes the resident members,
 * InitPlay adds the play members on top, ResetPlay takes those away again, and Release does both
 * removals. Creation fills null pointers and deletion sets them back to null, so a half-finished
 * start can be undone by the same calls. EndPlay goes before ResetPlay when the field is left and
 * keeps the play members alive. The rest are services around these objects: error texts, cache
 * purges by free memory, the help task and the display messages to the main window. Other code
 * reaches the context through GetGameContext, which asks the running process for it.
 */
#include "CGameContextCl.h"

#include "CActorManagerCl.h"
#include "CAnimCursorManager.h"
#include "CAppWndCl.h"
#include "CCarryRequestCl.h"
#include "CCharaLookCache.h"
#include "CCharaFieldEffectCl.h"
#include "CCharaTitleDataCl.h"
#include "CCharaTitleReqCl.h"
#include "CEmotionIconManager.h"
#include "Effect/CEffectFactoryCl.h"
#include "Effect/CEffectManagerCl.h"
#include "Effect/CEffectSrcManager.h"
#include "Effect/CEffectSystemCl.h"
#include "Event/CEventManagerCl.h"
#include "Event/CEventSkitManagerCl.h"
#include "CFieldBankList.h"
#include "CImageBankMap.h"
#include "CFaceClutData.h"
#include "CFaceDataManager.h"
#include "CFloorCl.h"
#include "CFloorManagerCl.h"
#include "CFriendManagerCl.h"
#include "Social/CGuildManagerCl.h"
#include "Social/CPartyManagerCl.h"
#include "Social/CSearchManagerCl.h"
#include "CGameSoundCl.h"
#include "ChatLines.h"
#include "Chat/CChatCommandSet.h"
#include "Chat/CChatDataCl.h"
#include "Chat/ChatSetup.h"
#include "CGWUIManager.h"
#include "CGWWndPosData.h"
#include "CGameInterfaceCl.h"
#include "CInvitationList.h"
#include "CItemKeyIdMap.h"
#include "CItemSrcParamCl.h"
#include "CMacroStateCl.h"
#include "CLoginSettingCl.h"
#include "CMsgBalloonManager.h"
#include "CMyCharaDataCl.h"
#include "CNetContextCl.h"
#include "CPlayHooksCl.h"
#include "CPlaySessionCl.h"
#include "CPlayTimeLimit.h"
#include "CScreenShotState.h"
#include "CSpeechBalloonManager.h"
#include "CStatusDraw.h"
#include "CTaskHtmlHelp.h"
#include "CTimeLimit.h"
#include "CTtlState.h"
#include "CUIRequestCl.h"
#include "CVrpProcessCl.h"
#include "GameOptions.h"
#include "MsgText.h"
#include "UserDataFiles.h"
#include "Ui/CGWUISystem.h"

#include <DX9_CNDxGraphics.h>
#include <Dx8_CNKeyMapperManager.h>
#include <Gam_CNGameProperty.h>
#include <Gam_CNTaskSys.h>
#include <Gam_CNVrpSys.h>
#include <Sys_CNAllPurposeDataMap.h>
#include <Sys_ExLogFile.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNIconManager.h>

#include <iterator>
#include <new>
#include <win32.h>

namespace {

// Message numbers of error codes 0 to 51.
constexpr uint16_t kErrorMessages[] = {
    3600, 3601, 3602, 3603, 3654, 3604, 3605, 3607, 3608, 3609, 3610, 3611, 3612,
    3613, 3614, 3615, 3616, 3617, 3655, 3618, 3619, 3620, 3621, 3622, 3623, 3624,
    3625, 3626, 3627, 3628, 3629, 3630, 3631, 3632, 3633, 3634, 3636, 3637, 3643,
    3657, 3656, 3635, 3644, 3645, 3646, 3647, 3648, 3649, 3650, 3651, 3652, 3653,
};
constexpr uint16_t kUnknownErrorMessage = 3638;

// Setting the pointer to null is what lets Release and ResetPlay run twice: deleting a null
// pointer does nothing, and the null checks elsewhere then skip the member.
template <class T>
void DeleteMember(T*& p) {
  delete p;
  p = nullptr;
}

// An object that already exists is kept and counts as success, so a repeated call fills only the
// gaps. Allocation failure comes back as false instead of an exception, which lets the callers
// chain these calls with && and stop at the first failure.
template <class T>
bool MakeMember(T*& p) {
  if (p == nullptr) p = new (std::nothrow) T;
  return p != nullptr;
}

qvk::CNGameProperty* GameOptions() {
  return g_pGameInterface != nullptr ? g_pGameInterface->m_pGameOption : nullptr;
}

// Clearing the modified mark after the save means that EndPlay followed by ResetPlay writes the
// file once, unless an option changed in between.
void SaveChangedGameOptions() {
  qvk::CNGameProperty* pOptions = GameOptions();
  if (pOptions == nullptr || !pOptions->IsModified()) return;
  SaveGameOptions(*pOptions);
  pOptions->ClearModified();
}

constexpr uint32_t kFrameRate = 60;
constexpr uint64_t kLowMemoryBytes = 32u << 20;
constexpr uint32_t kStrictTextureMB = 16;

// Less than 32 MB of physical memory free; a figure at the 31-bit limit
// or above counts as plenty.
bool IsLowMemory() {
  MEMORYSTATUS status{};
  GlobalMemoryStatus(&status);
  return status.dwAvailPhys < 0x7FFFFFFF && (status.dwAvailPhys >> 20) < (kLowMemoryBytes >> 20);
}

// Without a graphics object or device the answer is false, so a missing device alone does not
// bring on the hard purge.
bool IsTextureMemoryBelow(uint32_t dwLimitMB) {
  const qvk::CNDxGraphics* pGraphics = g_pGameInterface != nullptr ? g_pGameInterface->m_pGraphics : nullptr;
  IDirect3DDevice9* pDevice = pGraphics != nullptr ? pGraphics->m_pd3dDevice : nullptr;
  return pDevice != nullptr && (pDevice->GetAvailableTextureMem() >> 20) < dwLimitMB;
}

void FlushFontsAndIcons() {
  if (g_pGameInterface == nullptr) return;
  if (g_pGameInterface->m_pFontMan != nullptr) g_pGameInterface->m_pFontMan->FlushAllGlyphCaches();
  if (g_pGameInterface->m_pIconMan != nullptr) g_pGameInterface->m_pIconMan->FlushAllCaches();
}

}  // namespace

std::u16string CGameContextCl::GetErrorMessageText(uint32_t dwCode) {
  // The table is not in numeric order (code 4 gives 3654, code 5 gives 3604), so a message number
  // cannot be computed from its code. The size check comes before the index: code 51 still reads
  // 3653, code 52 takes 3638.
  const uint32_t nMessage = dwCode < std::size(kErrorMessages) ? kErrorMessages[dwCode] : kUnknownErrorMessage;
  std::u16string text = GetMsgText(nMessage);
  if (text.empty()) text = u"メッセージデータを取得できない";
  return text;
}

bool CGameContextCl::Create() {
  m_dwErrorCode = 0;
  m_dwShownError = 0;
  m_dwReserved = 0;
  bool bMade = MakeMember(m_pDataMap) && MakeMember(m_pTaskSys);
  // Made by hand because its constructor takes the key map manager, which is passed as null when
  // there is no game interface.
  if (m_pKeyMapperMan == nullptr)
    m_pKeyMapperMan = new (std::nothrow)
        qvk::CNKeyMapperManager(g_pGameInterface != nullptr ? g_pGameInterface->m_pKeyMapMan : nullptr);
  bMade = bMade && m_pKeyMapperMan != nullptr && MakeMember(m_pLoginSetting) && MakeMember(m_pPlaySession);
  // The defaults are registered only on a newly made object, so calling Create again does not
  // register them a second time over options already in use.
  if (bMade && m_pPlayerOption == nullptr) {
    m_pPlayerOption = new (std::nothrow) qvk::CNGameProperty;
    if (m_pPlayerOption != nullptr) RegisterPlayerOptions(*m_pPlayerOption);
  }
  // The UI system takes its width and height from the screen rectangle, 800 by 600 with the
  // default {0, 0, 800, 600}; a different rectangle has to be set before Create.
  if (bMade && m_pUISystem == nullptr)
    m_pUISystem = new (std::nothrow) CGWUISystem(m_anScreenRect[2] - m_anScreenRect[0],
                                                 m_anScreenRect[3] - m_anScreenRect[1]);
  bMade = bMade && m_pPlayerOption != nullptr && m_pUISystem != nullptr && MakeMember(m_pUIManager) &&
          MakeEffectMembers() && MakeMember(m_pAnimCursor) && MakeMember(m_pEmotionIcons) &&
          MakeMember(m_pStatusDraw) && MakeMember(m_pFaceData) && MakeMember(m_pFaceClut);
  // These links need both ends to exist, so they wait until the whole chain above has succeeded.
  // The linked objects are held here as separate members, and Release deletes each of them itself.
  if (bMade) {
    m_pFaceData->SetClutData(m_pFaceClut);
    m_pStatusDraw->SetUISystem(m_pUISystem);
  }
  if (bMade && m_pChatData == nullptr) {
    m_pChatData = NewChatData();
    bMade = m_pChatData != nullptr && m_pChatData->Init();
  }
  return bMade && MakeMember(m_pChatCommands) && MakeMember(m_pScreenShot) && MakeMember(m_pTtlState) &&
         MakeMember(m_pGameSound) && MakeMember(m_pCharaFieldEffect);
}

// Play has to end first, because ResetPlay still uses resident members such as the chat data, the
// UI manager and the effect system. The destructor calls this too, possibly after a Create that
// stopped halfway, hence the null checks before the calls on members.
void CGameContextCl::Release() {
  ResetPlay();
  DeleteMember(m_pCharaFieldEffect);
  DeleteMember(m_pGameSound);
  DeleteMember(m_pTtlState);
  DeleteMember(m_pScreenShot);
  if (m_pChatData != nullptr) m_pChatData->Release();
  DeleteMember(m_pChatData);
  DeleteMember(m_pChatCommands);
  // The face data goes before the colour data it was given in Create, so it never outlives that
  // pointer.
  DeleteMember(m_pFaceData);
  DeleteMember(m_pFaceClut);
  DeleteMember(m_pEmotionIcons);
  DeleteMember(m_pStatusDraw);
  DeleteMember(m_pAnimCursor);
  // Term runs while the effect system, the source manager and the factory still exist; they are
  // deleted only after the manager.
  if (m_pEffectManager != nullptr) m_pEffectManager->Term();
  DeleteMember(m_pEffectManager);
  DeleteMember(m_pEffectFactory);
  DeleteMember(m_pEffectSrcManager);
  DeleteMember(m_pEffectSystem);
  DeleteMember(m_pUIManager);
  DeleteMember(m_pUISystem);
  DeleteMember(m_pPlayerOption);
  DeleteMember(m_pPlaySession);
  DeleteMember(m_pLoginSetting);
  DeleteMember(m_pKeyMapperMan);
  DeleteMember(m_pTaskSys);
  DeleteMember(m_pDataMap);
}

// A failed allocation stops the chain and leaves the later members null, but the method carries on
// with the set-up. That is why the steps below test their own pointers, and why only the play
// screen depends on bMade.
bool CGameContextCl::InitPlay() {
  const bool bMade = MakeMember(m_pMyCharaData) && MakeMember(m_pSpeechBalloons) &&
                     MakeMember(m_pMsgBalloons) && MakeMember(m_pUIRequest) && MakeMember(m_pCarryRequest) &&
                     MakeMember(m_pItemKeyIds) && MakeMember(m_pItemSrcParam) && MakeMember(m_pMacroState) &&
                     MakeMember(m_pPlayTimeLimit) && MakeMember(m_pCharaTitles) && MakeMember(m_pTitleRequest) &&
                     MakeMember(m_pTimeLimit) && MakeMember(m_pLookCache) && MakeMember(m_pFriends) && MakeMember(m_pParty) &&
                     MakeMember(m_pGuild) && MakeMember(m_pSearch) &&
                     MakeMember(m_pInvitations) && MakeMember(m_pActorManager) &&
                     MakeMember(m_pFloorManager) && MakeMember(m_pPlayHooks) && MakeMember(m_pEventManager) &&
                     MakeMember(m_pSkitManager);
  // Failure here is only logged: play can start without the skit parts, and the return value is
  // not affected.
  if (m_pSkitManager != nullptr &&
      !m_pSkitManager->CreateParts(m_pFaceData, m_pUISystem != nullptr ? m_pUISystem->GetImageSrc() : nullptr))
    qvk::NLogPrintf(qvk::NGetGlobalLog(), "skit stage: parts not made\n");
  // The network context borrows this pointer and does not replace the ownership here; ResetPlay
  // withdraws it before deleting the hooks.
  if (CNetContextCl* pNet = GetNetContext(); pNet != nullptr && m_pPlayHooks != nullptr)
    pNet->m_pPlayHooks = m_pPlayHooks;
  if (m_pLookCache != nullptr) m_pLookCache->SetLinks(CharaLookNetLinks());
  m_dwReserved = 0;
  m_nCursorId = kCursorNormal;
  if (m_pChatData != nullptr) m_pChatData->Reset();
  if (m_pMacroState != nullptr) {
    m_pMacroState->ClearCopy();
    // Macro lines run through the same entry as chat lines. The lambda captures nothing, so it
    // holds no pointer to this context.
    m_pMacroState->SetLineRunner([](const std::u16string& line) { RunChatLineIfAny(line.c_str(), nullptr, 0); });
  }
  if (m_pUISystem != nullptr) m_pUISystem->CheckScreenSize();
  const bool bScreen = bMade && m_pUIManager != nullptr && m_pUIManager->InitPlayMain();
  const qvk::CNGameProperty* pOptions = GameOptions();
  if (m_pFloorManager != nullptr && pOptions != nullptr)
    m_pFloorManager->SetCacheMode(pOptions->GetHex(kOptFieldMapCacheMode));
  return bScreen;
}

// Nothing is deleted here, so code that still runs before ResetPlay finds its play members in
// place. Unlike ResetPlay, it also sets the cursor manager itself back to normal, not just the
// stored cursor number.
void CGameContextCl::EndPlay() {
  SaveChangedGameOptions();
  m_nCursorId = kCursorNormal;
  if (m_pAnimCursor != nullptr) m_pAnimCursor->SetCursor(kCursorNormal);
  if (m_pEffectSystem != nullptr) m_pEffectSystem->Clear();
  FlushFontsAndIcons();
  if (m_pMyCharaData != nullptr) m_pMyCharaData->ResetRequests();
}

void CGameContextCl::ResetPlay() {
  if (m_pChatData != nullptr) m_pChatData->EndRooms();
  // The hooks are withdrawn only if the network context still holds this context's own; hooks set
  // by another context stay. This must come before the delete, or the network side would keep a
  // dangling pointer.
  if (CNetContextCl* pNet = GetNetContext(); pNet != nullptr && pNet->m_pPlayHooks == m_pPlayHooks)
    pNet->m_pPlayHooks = nullptr;
  DeleteMember(m_pPlayHooks);
  SaveChangedGameOptions();
  ClearEffectSystem();
  if (m_pUIManager != nullptr) {
    // The windows' places of a field that was entered go to the character's file.
    CGWWndPosData* pPositions = m_pUIManager->GetWndPosData();
    // Capture and Save must come before ReleasePlayMain, while the play windows still exist.
    // Positions that were never applied are skipped, so a start that failed before the field was
    // entered does not overwrite the saved ones.
    if (pPositions != nullptr && pPositions->IsApplied()) {
      pPositions->Capture();
      pPositions->Save();
    }
    m_pUIManager->ReleasePlayMain();
  }
  // The field objects are released while the actor and floor managers still exist; the character
  // data itself is deleted last, after the other play members.
  if (m_pMyCharaData != nullptr) m_pMyCharaData->ReleaseFieldObjects();
  m_nCursorId = kCursorNormal;
  FlushFontsAndIcons();
  if (m_pCharaFieldEffect != nullptr) m_pCharaFieldEffect->Clear();
  DeleteMember(m_pSkitManager);
  DeleteMember(m_pEventManager);
  DeleteMember(m_pFloorManager);
  DeleteMember(m_pParty);
  DeleteMember(m_pActorManager);
  DeleteMember(m_pInvitations);
  DeleteMember(m_pTimeLimit);
  DeleteMember(m_pTitleRequest);
  DeleteMember(m_pCharaTitles);
  DeleteMember(m_pSearch);
  DeleteMember(m_pGuild);
  DeleteMember(m_pFriends);
  DeleteMember(m_pPlayTimeLimit);
  DeleteMember(m_pLookCache);
  DeleteMember(m_pMacroState);
  DeleteMember(m_pItemSrcParam);
  DeleteMember(m_pItemKeyIds);
  DeleteMember(m_pCarryRequest);
  DeleteMember(m_pUIRequest);
  DeleteMember(m_pMsgBalloons);
  DeleteMember(m_pSpeechBalloons);
  DeleteMember(m_pMyCharaData);
}

bool CGameContextCl::IsMinimumCacheMode() {
  const qvk::CNGameProperty* pOptions = GameOptions();
  return pOptions != nullptr && pOptions->GetInt(kOptMinimumCacheMode) != 0;
}

void CGameContextCl::ClearPlayEffects() {
  if (m_pEffectManager != nullptr) m_pEffectManager->ClearEffects();
  m_nCursorId = kCursorNormal;
}

bool CGameContextCl::MakeEffectMembers() {
  if (!MakeMember(m_pEffectSystem) || !MakeMember(m_pEffectSrcManager) || !MakeMember(m_pEffectFactory) ||
      !MakeMember(m_pEffectManager))
    return false;
  // The three base paths get the same folder, with its closing slash included.
  for (std::string* pPath : {&m_pEffectSrcManager->m_strBasePath0, &m_pEffectSrcManager->m_strBasePath1,
                             &m_pEffectSrcManager->m_strBasePath2})
    *pPath = "resource/";
  m_pEffectSrcManager->m_nBankMode = 1;
  return true;
}

void CGameContextCl::ClearEffectSystem() {
  if (m_pEffectManager != nullptr) m_pEffectManager->ClearEffects();
  if (m_pEffectSystem != nullptr) m_pEffectSystem->Clear();
}

// bStrict lowers the texture limit, so it makes the hard purge less likely: with 20 MB free, a
// strict call is not below 16 and stays mild, while a normal call is below 32 and purges hard. The
// option and the low-memory test can still force the hard purge in either case.
void CGameContextCl::PurgeCaches(bool bStrict) {
  const bool bHard = IsTextureMemoryBelow(bStrict ? kStrictTextureMB : GetLowTextureMemoryMB()) ||
                     IsMinimumCacheMode() || IsLowMemory();
  if (bHard) {
    if (m_pEffectSystem != nullptr) m_pEffectSystem->Clear();
    FlushFontsAndIcons();
  }
  // The age limit is counted in frames at 60 a second: 60 * 60 = 3,600 frames for the hard purge,
  // 60 * 900 = 54,000 for the mild one. At another frame rate the real time shifts accordingly.
  const uint32_t dwFrames = kFrameRate * (bHard ? 60 : 900);
  if (m_pMyCharaData != nullptr && m_pMyCharaData->m_pFieldBanks != nullptr)
    m_pMyCharaData->m_pFieldBanks->PurgeUnused(dwFrames);
  if (g_pGameInterface != nullptr && g_pGameInterface->m_pImageBankMap != nullptr)
    g_pGameInterface->m_pImageBankMap->PurgeUnused(dwFrames);
}

// Empties the caches but deletes no member, so a later ResetPlay or Release still finds the
// objects it expects.
void CGameContextCl::ReleaseOnExit() {
  if (m_pMyCharaData != nullptr && m_pMyCharaData->m_pFieldBanks != nullptr) m_pMyCharaData->m_pFieldBanks->Clear();
  if (m_pEffectSystem != nullptr) m_pEffectSystem->Clear();
  FlushFontsAndIcons();
}

void CGameContextCl::PrepareDisplayChange() {
  FlushFontsAndIcons();
}

bool CGameContextCl::IsHtmlHelpOpen() const {
  return m_pTaskSys != nullptr && m_pTaskSys->FindTask(kHtmlHelpTaskId) != nullptr;
}

void CGameContextCl::OpenHtmlHelp(const RECT& rcBrowser, int nKind) {
  if (m_pTaskSys == nullptr) return;
  auto* pTask = new CTaskHtmlHelp(rcBrowser, nKind);
  // A null answer means the task system did not take the task, so it is still owned here and has
  // to be deleted; otherwise it belongs to the task system.
  if (m_pTaskSys->AddTask(kHtmlHelpTaskId, pTask, 0) == nullptr) delete pTask;
}

void CGameContextCl::CloseHtmlHelp() {
  if (m_pTaskSys != nullptr) m_pTaskSys->KillTaskID(kHtmlHelpTaskId, 0);
}

// The cast is unchecked, so every process registered with the process system has to be a
// CVrpProcessCl. The result depends on which process is current at the time of the call, and
// callers must be ready for null.
CGameContextCl* GetGameContext() {
  if (g_pGameInterface == nullptr || g_pGameInterface->m_pVrpSys == nullptr) return nullptr;
  auto* pProcess = static_cast<CVrpProcessCl*>(g_pGameInterface->m_pVrpSys->GetCurrentProcess());
  return pProcess != nullptr ? pProcess->m_pGameContext : nullptr;
}

namespace {

// Posting returns at once and the window handles the message later from its queue; sending returns
// only after the window procedure has handled it. The value travels in wParam, and without a main
// window the command is dropped silently.
void SendAppCommand(UINT uMessage, uint8_t byValue, bool bPost) {
  qvk::CNBaseAppWnd* pWnd = g_pGameInterface != nullptr ? g_pGameInterface->m_pMainWnd : nullptr;
  if (pWnd == nullptr) return;
  if (bPost)
    PostMessageA(pWnd->m_hWnd, uMessage, byValue, 0);
  else
    SendMessageA(pWnd->m_hWnd, uMessage, byValue, 0);
}

}  // namespace

void PostAppCommand1026(uint8_t byValue, bool bPost) {
  SendAppCommand(CAppWndCl::WM_SWITCH_DISPLAY_OPTIONS, byValue, bPost);
}

void PostAppCommand1025(uint8_t byValue, bool bPost) {
  SendAppCommand(CAppWndCl::WM_SWITCH_DISPLAY_STANDARD, byValue, bPost);
}
