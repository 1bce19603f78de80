// What the process "main" keeps for one run: so far the mode-data map, the
// task system that runs the game modes, the screen's clear colour and the UI
// manager; while play runs also the speech and message balloons and the play screen.
#pragma once

#include <cstdint>

namespace qvk {
class CNAllPurposeDataMap;
class CNTaskSys;
}  // namespace qvk
class CAnimCursorManager;
class CEmotionIconManager;
class CFaceClutData;
class CFaceDataManager;
class CGWUIManager;
class CGWUISystem;
class CInvitationList;
class CPlayTimeLimit;
class CScreenShotState;
class CStatusDraw;
class CTimeLimit;
class CTtlState;
class CMsgBalloonManager;
class CMyCharaDataCl;
class CSpeechBalloonManager;

class CGameContextCl {
 public:
  CGameContextCl() = default;
  CGameContextCl(const CGameContextCl&) = delete;
  CGameContextCl& operator=(const CGameContextCl&) = delete;
  ~CGameContextCl() { Release(); }

  // Creates the members; false when one cannot be made (what exists stays
  // for Release). The status draw's icon animations that cannot be loaded
  // throw the integer -1, which ends the start-up.
  bool Create();
  // Ends play (ResetPlay), then deletes the members in reverse order; may
  // run more than once.
  void Release();
  // Starts play: the balloon managers, the play-time limit, the time limit
  // and the invitations (a member that cannot be made stays null), then the
  // play screen; false when the UI manager cannot build it
  // (what was made stays for ResetPlay).
  bool InitPlay();
  // Ends play: the play screen goes, then the invitations, the time limit,
  // the play-time limit, the message and speech balloons.
  // Safe to run more than once.
  void ResetPlay();

  // The first error wins: a code is stored only while none is pending.
  void SetError(uint32_t dwCode) {
    if (m_dwErrorCode == 0) m_dwErrorCode = dwCode;
  }
  void ClearError() { m_dwErrorCode = 0; }

  // Pending game error, 0 = none.
  uint32_t m_dwErrorCode = 0;
  qvk::CNAllPurposeDataMap* m_pDataMap = nullptr;
  qvk::CNTaskSys* m_pTaskSys = nullptr;
  CGWUIManager* m_pUIManager = nullptr;
  // The one UI system of the run; the title-side windows live in it.
  CGWUISystem* m_pUISystem = nullptr;
  CSpeechBalloonManager* m_pSpeechBalloons = nullptr;
  CMsgBalloonManager* m_pMsgBalloons = nullptr;
  // What each drawn frame starts from (ARGB); modes may change it.
  uint32_t m_dwClearColor = 0xFF000000;
  // The mouse cursor, the emote balloons and the faces: made with the
  // context, loaded by the start-up mode.
  CAnimCursorManager* m_pAnimCursor = nullptr;
  CEmotionIconManager* m_pEmotionIcons = nullptr;
  CFaceDataManager* m_pFaceData = nullptr;
  CFaceClutData* m_pFaceClut = nullptr;
  // The own character's data while it is in the field (not owned here yet); null otherwise.
  CMyCharaDataCl* m_pMyCharaData = nullptr;
  // Resident: the buff icons and the screen shot with its overlay.
  CStatusDraw* m_pStatusDraw = nullptr;
  CScreenShotState* m_pScreenShot = nullptr;
  // While play runs: the play-time limit, the time limit and the battle invitations.
  CPlayTimeLimit* m_pPlayTimeLimit = nullptr;
  CTimeLimit* m_pTimeLimit = nullptr;
  CInvitationList* m_pInvitations = nullptr;
  // Resident: the scene, camera and shared words of the title-side screens.
  CTtlState* m_pTtlState = nullptr;
};

// The game context of the running process; null when no process runs.
CGameContextCl* GetGameContext();
