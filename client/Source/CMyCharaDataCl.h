// What the client knows of the player's own character while it is in the
// field: the play area on the screen, the requests it has outstanding at the
// game server, its move, battle and zone-change state, the questions other
// players put to it, its user folder and the movie the server asked for.
// Made when play starts, its requests cancelled when the field is left.
#pragma once

#include "CAskRecordCl.h"
#include "COwnMoveStateCl.h"
#include "t_OwnFieldView.h"

#include <Net_CNetMessanger.h>

#include <cstdint>
#include <memory>
#include <string>

class CBlinkCounter;
class CCharaShadow;
class CFieldBankList;
class CImageMark;
class CSprAnimTable;
class CWorldPath;
class CMyCharaInfoCl;
class CMyCharaManagerSetCl;
class CMyCharaBattlePart;

class CMyCharaDataCl {
 public:
  static constexpr uint32_t kMovieTaskId = 23;
  static constexpr float kRouteLimitBase = 6.0f;

  CMyCharaDataCl();
  // Cancels every request, the floor connect's too.
  ~CMyCharaDataCl();
  CMyCharaDataCl(const CMyCharaDataCl&) = delete;
  CMyCharaDataCl& operator=(const CMyCharaDataCl&) = delete;

  bool CreateFieldObjects();
  void ReleaseFieldObjects();
  // When the field is left: every request but the floor connect is
  // cancelled and the move, battle-input, zone-change and question state
  // cleared; the route-length limit becomes 6 plus the modifier clamped to
  // [-1, 1]; the emotes the server granted are hidden again.
  void ResetRequests();

  void CancelFloorConnectReq();
  void CancelMoveReq();
  void CancelActorCheckReq();
  void CancelReturnHomeReq();
  void CancelPlayStateReq();
  void CancelBattleCommandReq();
  void CancelMovieEndReq();

  // System lines only on a change of the flag.
  void SetSkillRelearnOpen();
  void ClearSkillRelearnOpen();

  // A second request while one movie is flagged is ignored: the name
  // ("resource/<name>") plays as task 23 with an empty task 24 beside it.
  void PlayMovie(uint32_t dwId, const std::string& name);
  bool IsMoviePlaying() const;
  // Clears the movie flag; the stored name.
  std::string TakeMovieName();

  // Keeps the play area on the back buffer; true when an offset changed.
  bool ClampViewOffset();
  // Into the player options View_X and View_Y.
  void SaveViewOffset() const;
  void SetSkillCameraEffect(bool bOn);

  // "./userdata" or "./userdata/" and the escaped name; the folder is made.
  void SetUserFolder(const std::u16string& name);

  int32_t m_nViewX = 0;
  int32_t m_nViewY = 0;
  int32_t m_nViewWidth = 800;
  int32_t m_nViewHeight = 600;
  t_OwnFieldView m_FieldView;
  // The own actor's cell and whether the node under it is walkable, kept by
  // its movement.
  int32_t m_nOwnCellX = -1;
  int32_t m_nOwnCellY = -1;
  uint8_t m_byOwnCellWalkable = 0;
  // The play-in data and the own character's managers: made with the data,
  // the managers deleted first.
  std::unique_ptr<CMyCharaInfoCl> m_pInfo;
  std::unique_ptr<CMyCharaManagerSetCl> m_pManagerSet;
  // The battle displays (position bar, chain, result), made with the data.
  std::unique_ptr<CMyCharaBattlePart> m_pBattlePart;
  qvk::t_NNetMessangerHandle m_FloorConnectReq;
  uint32_t m_adwAccessor[15] = {};
  // The field objects: made with the data, loaded by the first play-in
  // (the target-mark animations, the character shadows, a second animation
  // table, the field icon bank and the target marker's piece of it).
  CSprAnimTable* m_pMarkAnims = nullptr;
  uint32_t m_adwMarkWords[2] = {};
  CBlinkCounter* m_pTargetMarker = nullptr;
  uint8_t m_byMoveAccessor = 0;
  CCharaShadow* m_pShadows = nullptr;
  // The field's tile banks, purged when memory runs short.
  CFieldBankList* m_pFieldBanks = nullptr;
  uint32_t m_dwWalkClick = 0;
  uint32_t m_dwWalkRepeatTime = 0;
  uint8_t m_byWalkHeld = 0;
  uint8_t m_byWalkBlocked = 0;
  float m_fRouteLimit = kRouteLimitBase;
  float m_fRouteLimitMod = 0.0f;
  qvk::t_NNetMessangerHandle m_MoveReq;
  uint32_t m_dwMoveSequence = 0;
  qvk::t_NNetMessangerHandle m_ActorCheckReq;
  uint8_t m_byActorCheck = 0;
  COwnMoveStateCl m_MoveState;
  // Written by the field's step for the own actor's input of the same step:
  // the field takes no input, the client is in front, the windows took the
  // pointer, the windows took the keys.
  enum EBattleInput : size_t { INPUT_BLOCKED = 0, INPUT_FOREGROUND = 1, INPUT_UI_POINTER = 2, INPUT_UI_KEYS = 3 };
  uint8_t m_abyBattleInput[4] = {};
  uint32_t m_adwReturnHome[2] = {};
  uint8_t m_byReturnHome = 0;
  uint32_t m_dwPostureSequence = 0;
  qvk::t_NNetMessangerHandle m_ReturnHomeReq;
  qvk::t_NNetMessangerHandle m_SecondReq;
  CAskRecordCl m_TradeAsk;
  COwnActionRecordCl m_Action;
  CAskRecordCl m_GrowthAsk;
  uint32_t m_dwSkillRelearnOpen = 0;
  // Growth rates of status parameters 8 to 12: the caps of the stat allocation.
  float m_afGrowthRate[5] = {};
  // The last line the own character said that the server echoed.
  std::u16string m_LastChatLine;
  int32_t m_nPendingChoiceId = 0;
  int32_t m_nPendingChoiceValue = -1;
  uint32_t m_adwFriendPair[2] = {};
  uint32_t m_adwBattleIdRecord[3] = {};
  CSprAnimTable* m_pSprTable2 = nullptr;
  CImageMark* m_pFieldIcons = nullptr;
  uint32_t m_dwFirstData = 0;
  uint32_t m_dwZoneChange = 0;  // 0 idle
  uint32_t m_dwBattleFlag = 0;
  // 0 none, 1 a battle start has arrived, 2 the battle is over; with the
  // lattice point where the own actor starts it (x negative: anywhere).
  uint32_t m_dwBattleState = 0;
  int32_t m_anBattleState[2] = {-1, -1};
  // The word the server gives with the own character's leaving of a battle.
  uint32_t m_dwBattleLeaveWord = 0;
  // When the battle start arrived (timeGetTime), the character the own one
  // faces and its start point (x negative: anywhere).
  uint32_t m_dwBattleStartTime = 0;
  uint64_t m_qwBattlePartner = 0;
  int32_t m_anPartnerStart[2] = {-1, -1};
  uint32_t m_dwBattleDisplay = 0;
  // The battle scene: the battle it shows, the server's end that came
  // before it ran, whether the scene is entered and its step runs, and what its input leaves for the
  // HUD (every name plate, the walk with its ground marker).
  uint32_t m_dwBattleFloorId = 0;
  uint64_t m_qwBattleUid = 0;
  uint8_t m_byBattleEndMark = 0;
  uint8_t m_byInBattle = 0;
  uint8_t m_byBattleRunning = 0;
  uint8_t m_byBattleShowAll = 0;
  uint8_t m_byBattleWalking = 0;
  uint8_t m_byBattleMarker = 0;
  float m_fBattleMarkerX = 0.0f;
  uint32_t m_dwPlayState = 0;
  qvk::t_NNetMessangerHandle m_PlayStateReq;
  uint32_t m_dwBattleScene = 0;
  qvk::t_NNetMessangerHandle m_BattleCommandReq;
  std::string m_strUserFolder;
  uint32_t m_dwFaceChat = 0;
  std::string m_strMovieName;
  uint32_t m_dwMovieId = 0;
  uint32_t m_dwMovieFlag = 0;
  // The own actor's down time: when it began (timeGetTime) and how long it
  // lasts.
  uint32_t m_adwDownTime[2] = {};
  qvk::t_NNetMessangerHandle m_MovieEndReq;
  uint32_t m_dwWindowPosApply = 1;
  // Display switches, on or off from the start: the fifth bounds the walks
  // of the checked actor's answer to the view, the last (off) keeps the view
  // that follows the own actor inside the map.
  static constexpr int kSwitchKeepViewInMap = 7;
  uint8_t m_abyDisplaySwitch[8] = {1, 1, 0, 0, 1, 1, 1, 0};
  uint8_t m_bySkillCamera = 1;
  // The mini map: 0 minimised, 1 small, 2 large (the window positions keep
  // it); its gate and party markers shown.
  uint32_t m_dwMiniMapMode = 1;
  uint8_t m_byMiniMapGates = 1;
  uint8_t m_byMiniMapParty = 1;
  uint8_t m_bySkillCamera2 = 1;
  // The paths of the move requests and of the event function that moves
  // actors.
  std::unique_ptr<CWorldPath> m_apRoutePaths[3];

 private:
  // Every request link but the floor connect's.
  void CancelFieldRequests();
};

// The own character's managers of the running game context; null outside
// play.
CMyCharaManagerSetCl* GetMyCharaManagers();

// At floor construction: the play area's offset from the player options
// View_X and View_Y (kept on the back buffer) and the skill camera switch.
void ApplyViewOffsets();
// The skill camera switch, changed on the options page, into the own data.
void ApplySkillCameraEffect(uint8_t byOn);

// At window close: a field movie that plays is told to stop; true then.
bool StopMovieTaskOnExit();
