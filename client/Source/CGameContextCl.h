// What the process "main" keeps for one run: the pending game error, the
// mode-data map, the task system that runs the game modes, the login
// settings, the play session, the player options and key mappers, the UI
// system and manager and the resident services; while play runs also the own
// character's data, the request senders, the balloons and the play screen.
#pragma once

#include "CMsgListCl.h"

#include <cstdint>
#include <string>

namespace qvk {
class CNAllPurposeDataMap;
class CNGameProperty;
class CNKeyMapperManager;
class CNTaskSys;
}  // namespace qvk
class CActorManagerCl;
class CFloorManagerCl;
class CAnimCursorManager;
class CCarryRequestCl;
class CChatCommandSet;
class CChatDataCl;
class CCharaLookCache;
class CCharaTitleDataCl;
class CCharaTitleReqCl;
class CItemKeyIdMap;
class CItemSrcParamCl;
class CMacroStateCl;
class CGWUISystem;
class CLoginSettingCl;
class CPlaySessionCl;
class CPlayHooksCl;
class CEmotionIconManager;
class CFaceClutData;
class CFaceDataManager;
class CFriendManagerCl;
class CGuildManagerCl;
class CPartyManagerCl;
class CSearchManagerCl;
class CGWUIManager;
class CInvitationList;
class CPlayTimeLimit;
class CScreenShotState;
class CStatusDraw;
class CTimeLimit;
class CTtlState;
class CUIRequestCl;
class CMsgBalloonManager;
class CMyCharaDataCl;
class CSpeechBalloonManager;
class CGameSoundCl;
class CCharaFieldEffectCl;
class CEffectFactoryCl;
class CEffectManagerCl;
class CEffectSrcManager;
class CEffectSystemCl;
class CEventManagerCl;
class CEventSkitManagerCl;
struct tagRECT;

class CGameContextCl {
 public:
  CGameContextCl() = default;
  CGameContextCl(const CGameContextCl&) = delete;
  CGameContextCl& operator=(const CGameContextCl&) = delete;
  ~CGameContextCl() { Release(); }

  static constexpr uint32_t kHtmlHelpTaskId = 7;
  static constexpr int32_t kCursorNormal = 1;

  // Creates the resident members (the player options registered with their
  // defaults); false when one cannot be made (what exists stays for
  // Release). The status draw's icon animations that cannot be loaded throw
  // the integer -1, which ends the start-up.
  bool Create();
  // Ends play (ResetPlay), then deletes the members in reverse order; may
  // run more than once.
  void Release();
  // Starts play: the own character's data, the balloon managers, the
  // request senders, the item definitions, the macro run, the play-time
  // limit, the title definitions, the time limit, the invitations, the
  // actor manager and the floor manager, then the play screen, and last
  // the floor manager's map-cache mode from the game options; false when a
  // member cannot be made or the UI manager cannot build the screen (what
  // was made stays for ResetPlay).
  bool InitPlay();
  // Before ResetPlay when the field is left: changed game options saved, the
  // normal cursor, font and icon caches flushed, the own character's
  // requests cancelled.
  void EndPlay();
  // Ends play: changed game options saved, the play screen goes, the own
  // character's field objects, then the play members in reverse order.
  // Safe to run more than once.
  void ResetPlay();
  // Game option MinimumCacheMode.
  static bool IsMinimumCacheMode();
  // The texture memory in MB below which floors purge harder.
  static uint32_t GetLowTextureMemoryMB() { return 32; }
  // The help page runs as task 7: opened in the browser rectangle of the
  // main window's client area (kind 0 the consent pages, any other the
  // cancel page); nothing while it is open or without a task system.
  void OpenHtmlHelp(const tagRECT& rcBrowser, int nKind);
  bool IsHtmlHelpOpen() const;
  void CloseHtmlHelp();
  // Leaving a battle: every running effect goes, the normal cursor.
  void ClearPlayEffects();
  // The play start-up's purge: hard (images unused for a minute) when the
  // free texture memory is below 16 MB (bStrict) or 32 MB, when
  // MinimumCacheMode is on or when less than 32 MB of memory are free,
  // else only images unused for 15 minutes.
  void PurgeCaches(bool bStrict);
  // At window close: the field's tile banks go, font and icon caches are
  // flushed.
  void ReleaseOnExit();
  // Before a switch between window and full screen: font glyph and icon
  // caches are flushed.
  void PrepareDisplayChange();

  // The first error wins: a code is stored only while none is pending.
  void SetError(uint32_t dwCode) {
    if (m_dwErrorCode == 0) m_dwErrorCode = dwCode;
  }
  void ClearError() { m_dwErrorCode = 0; }
  // The stored error with its shown code and the word after them.
  void ClearErrorState() {
    m_dwErrorCode = 0;
    m_dwShownError = 0;
    m_dwReserved = 0;
  }
  // The code the error display shows.
  void SetErrorParam(uint32_t dwCode) { m_dwShownError = dwCode; }
  // The message-table text of an error code (codes above 51 share one);
  // a fixed text when the table has none.
  static std::u16string GetErrorMessageText(uint32_t dwCode);

  // Pending game error, 0 = none; read and cleared by the error watch.
  uint32_t m_dwErrorCode = 0;
  uint32_t m_dwShownError = 0;
  uint32_t m_dwReserved = 0;
  // The screen: {left, top, right, bottom}.
  int32_t m_anScreenRect[4] = {0, 0, 800, 600};
  // The mouse cursor to show: 1 normal; the own character's input sets others.
  int32_t m_nCursorId = 0;
  CLoginSettingCl* m_pLoginSetting = nullptr;
  CPlaySessionCl* m_pPlaySession = nullptr;
  // The per-character options ("playeroption.ini").
  qvk::CNGameProperty* m_pPlayerOption = nullptr;
  // The system, play and window key mappers.
  qvk::CNKeyMapperManager* m_pKeyMapperMan = nullptr;
  CGWUISystem* m_pUISystem = nullptr;
  // The game server's monster debug line is shown only when set.
  uint8_t m_byDebugInfo = 0;
  qvk::CNAllPurposeDataMap* m_pDataMap = nullptr;
  qvk::CNTaskSys* m_pTaskSys = nullptr;
  CGWUIManager* m_pUIManager = nullptr;
  CChatDataCl* m_pChatData = nullptr;
  CChatCommandSet* m_pChatCommands = nullptr;
  CSpeechBalloonManager* m_pSpeechBalloons = nullptr;
  CEventManagerCl* m_pEventManager = nullptr;
  CEventSkitManagerCl* m_pSkitManager = nullptr;
  CMsgBalloonManager* m_pMsgBalloons = nullptr;
  // Emptied each time play-in starts.
  CMsgListCl m_MsgList;
  // While play runs: every actor of the field and the floors they stand on.
  CActorManagerCl* m_pActorManager = nullptr;
  CFloorManagerCl* m_pFloorManager = nullptr;
  // While play runs: what the network side reads of the play data, given to
  // the network context.
  CPlayHooksCl* m_pPlayHooks = nullptr;
  // The running effects and the held effect images go.
  void ClearEffectSystem();
  // What each drawn frame starts from (ARGB); modes may change it.
  uint32_t m_dwClearColor = 0xFF000000;
  // The modes an error leads to: the title (mode 3) or the error screen
  // (mode 9), with the fade after a fade-out, else at once; the task
  // system's answer (false while another request waits). Either way the
  // title scene goes to its menu screen.
  bool ReturnToTitle(bool bFade);
  bool EnterErrorMode(bool bFade);
  // Play data is ready: the play members exist.
  bool HasActorManager() const;
  // In a window: the main window's normal position and client size into the
  // options Windowed_X, _Y, _W and _H.
  void SaveWindowPlacement();
  // What the error screen shows beside the error: 1 adds the explanation.
  uint32_t m_dwErrorKind = 0;
  // Set to 1 by the login and by the own character's input; the title sets
  // it back to 0.
  uint32_t m_dwActivity = 0;
  // The mouse cursor, the emote balloons and the faces: made with the
  // context, loaded by the start-up mode.
  CAnimCursorManager* m_pAnimCursor = nullptr;
  CEmotionIconManager* m_pEmotionIcons = nullptr;
  CFaceDataManager* m_pFaceData = nullptr;
  CFaceClutData* m_pFaceClut = nullptr;
  // While play runs: the own character's data, the UI request sender and
  // the requests of its carries and titles.
  CMyCharaDataCl* m_pMyCharaData = nullptr;
  CUIRequestCl* m_pUIRequest = nullptr;
  CCarryRequestCl* m_pCarryRequest = nullptr;
  CCharaTitleReqCl* m_pTitleRequest = nullptr;
  // Resident: the buff icons and the screen shot with its overlay.
  CStatusDraw* m_pStatusDraw = nullptr;
  CScreenShotState* m_pScreenShot = nullptr;
  // While play runs: the play-time limit, the time limit and the battle invitations.
  CPlayTimeLimit* m_pPlayTimeLimit = nullptr;
  CTimeLimit* m_pTimeLimit = nullptr;
  CInvitationList* m_pInvitations = nullptr;
  // While play runs: the item and title definitions fetched on demand and
  // the macro run.
  CItemSrcParamCl* m_pItemSrcParam = nullptr;
  // While play runs: the short local ids of item keys.
  CItemKeyIdMap* m_pItemKeyIds = nullptr;
  CCharaTitleDataCl* m_pCharaTitles = nullptr;
  CMacroStateCl* m_pMacroState = nullptr;
  // While play runs: the looks of other characters asked of the server and
  // the friend requests waiting for an answer.
  CCharaLookCache* m_pLookCache = nullptr;
  CFriendManagerCl* m_pFriends = nullptr;
  CPartyManagerCl* m_pParty = nullptr;
  CGuildManagerCl* m_pGuild = nullptr;
  CSearchManagerCl* m_pSearch = nullptr;
  // Resident: the scene, camera and shared words of the title-side screens.
  CTtlState* m_pTtlState = nullptr;
  // Resident: the music, effects and the player's sound switches.
  CGameSoundCl* m_pGameSound = nullptr;
  // Resident: the footprints, ripples and step sounds of walking characters.
  CCharaFieldEffectCl* m_pCharaFieldEffect = nullptr;
  // Resident: the effect system, the effect file's sources, the factory and
  // the manager that starts and steps the effects (started by mode 1).
  CEffectSystemCl* m_pEffectSystem = nullptr;
  CEffectSrcManager* m_pEffectSrcManager = nullptr;
  CEffectFactoryCl* m_pEffectFactory = nullptr;
  CEffectManagerCl* m_pEffectManager = nullptr;

 private:
  bool MakeEffectMembers();
};

// The game context of the running process; null when no process runs.
CGameContextCl* GetGameContext();
// The main window's display switches, sent (bPost false) or posted: 1026
// with 1 goes to a window and with 0 to full screen (the options window);
// 1025 takes the Windowed option when the field is left.
void PostAppCommand1026(uint8_t byValue, bool bPost);
void PostAppCommand1025(uint8_t byValue, bool bPost);
