// One inhabitant of the field: the own character, another player or an NPC.
// It keeps what the server said about it, its place on the floor (cell,
// world point, route search and mover), its fade and its accessors, which
// the floor's actor list runs every frame. Owned by the actor manager; made
// by CActorListCl::Create and freed through Release. Main thread only.
#pragma once

#include "CCharaStatus.h"
#include "CQuadCellLink.h"
#include "CValueRange.h"
#include "CWorldPath.h"
#include "CacheHints.h"
#include "RouteSearchResult.h"

#include <Sys_CNVec.h>
#include <Sys_TNref_object.h>
#include <Sys_TNref_ptr.h>
#include <d3d9.h>
#include <win32.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CActionBuffListCl;
class CActorAccessorCl;
class CActorExtParamCl;
class CCharaTitleStateCl;
class CDispEquipCl;
class CItemDataCl;
class CItemListCl;
class CTechListCl;
class CCharaDrawCl;
class CCharaFieldEffectWorkCl;
class CEffectHolder;
class CEffectLinkList;
class CCharaSprAnim;
class CActorListCl;
class CFieldMapData;
class CRouteMover;
class CRoutePath;
class CRouteSearcher;
struct t_ActorCreateInfo;
struct t_FieldView;
struct t_ItemKey;
struct t_TechRecord;

// The money an actor carries.
struct t_ActorMoney {
  uint32_t m_dwAmount = 0;
  uint32_t m_dwWord = 0;
};

// A point of a recent route: its world point and lattice point.
struct t_ActorTrailPoint {
  qvk::CNVec2 m_World;
  POINT m_Lattice{};
};

struct t_ActorFootprint {
  int32_t m_nDir = 0;
  int32_t m_nMotion = 0;
  POINT m_Cell{};
};

class CActorCl {
 public:
  enum : uint32_t { KIND_PC = 1, KIND_NPC = 2 };
  enum : uint32_t {
    SLOT_INPUT = 1,
    SLOT_MOVE = 2,
    SLOT_HIT = 3,
    SLOT_EMOTE = 4,
    SLOT_ANIMATION = 5,
  };
  enum : uint32_t {
    DISP_INIT = 0x2003,
    DISP_DISTANCE_HIDDEN = 0x4000000,  // bit 26: faded out for distance
    DISP_NOT_DRAWN = 0x80000000u,      // bit 31: left out of draw lists and picks
  };
  static constexpr int kTimeSlots = 6;
  static constexpr int kTimeAll = 7;
  static constexpr size_t kTrailMax = 32;
  static constexpr size_t kFootprintMax = 16;
  static constexpr size_t kNameUnits = 34;

  CActorCl();
  ~CActorCl();
  CActorCl(const CActorCl&) = delete;
  CActorCl& operator=(const CActorCl&) = delete;

  // Sets the actor up from the record on the list's floor; false (after
  // Term) when a step fails.
  bool Init(CActorListCl* pList, const t_ActorCreateInfo& info);
  void Term();
  void Release();

  // Accessors: placing fails (false, the caller keeps the object) for null
  // or a taken slot.
  bool SetAccessor(uint32_t nSlot, CActorAccessorCl* pAccessor);
  void RemoveAccessor(uint32_t nSlot);
  CActorAccessorCl* GetAccessor(uint32_t nSlot) const;
  // Asks the caches ahead for the fields the list's step reads, or for the
  // slot's accessor (hints: nothing changes).
  void FetchStepFields() const {
    FetchLine(&m_nRemoveCount);
    FetchLine(&m_dwServerFlags);
    FetchLine(&m_Accessors);
  }
  void FetchAccessor(uint32_t nSlot) const {
    if (const CActorAccessorCl* pAccessor = GetAccessor(nSlot)) FetchLine(pAccessor);
  }
  int32_t RunAccessor(uint32_t nSlot, void* pArg);

  // Position.
  void SetWorldPos(const qvk::CNVec2& pos);
  void SetCellPos(POINT cell);
  void SetWorldPosSnap(const qvk::CNVec2& pos);
  void SetWorldPosCarry(const qvk::CNVec2& pos);
  void SetCellPosCarry(POINT cell);
  POINT GetCellPos() const;
  qvk::CNVec2 GetWorldPos() const { return {m_fWorldX, m_fWorldY}; }
  void UnlinkQuadCell();
  CQuadCellLink* GetQuadLink() const { return m_pQuadLink.get(); }
  CFieldMapData* GetFieldMap() const;

  // Direction and motion.
  void SetDir(int32_t nDir, bool bForce);
  void SetDirCarry(int32_t nDir, bool bForce);
  int32_t GetDir() const;
  int32_t GetDirTo(const CActorCl* pOther) const;
  // The direction toward a world point; 0 at the actor's own point.
  int32_t GetDirToPoint(const qvk::CNVec2& point) const;
  void SetMotion(int32_t nMotion, bool bClear);
  void SetMotionClear(int32_t nMotion);
  void SetMotionArg(int32_t nMotion, uint16_t ushArg, bool bForce);
  int32_t GetShownMotion() const;

  // Fade and removal.
  void SetFade(float fValue, float fTarget, float fStep);
  // The countdown to removal, fading with bFade; the own actor never starts
  // one (it leaves only with the field).
  void StartRemoval(int32_t nFrames, bool bFade);
  void StepFade();

  // State tests.
  // A partner other than the actor itself that the client does not know
  // is asked for.
  void SetBattle(uint64_t qwBattleId, uint64_t qwPartner);
  // The target; a player character in a battle has its battle actor's
  // target when that actor exists (in Battle/CActorClBattle.cpp).
  uint64_t GetTargetUid() const;
  bool IsInBattle() const;
  bool IsTargetableBy(const CActorCl* pOther, bool bFlag) const;
  bool IsDownOrSpent() const;
  bool IsDown() const { return (m_Status->m_dwFlags & 1u) != 0; }
  bool IsPartyNpc() const { return m_dwKind == KIND_NPC && m_dwPartyId != 0; }
  CActorCl* GetTargetActor() const;
  int32_t GetCarryRole() const;
  bool IsCarryPartnerMissing() const;
  bool IsMoving() const;
  bool IsMovingOrFollowingMover() const;
  // Free to start a motion of its own: not in battle, carrying or carried,
  // nor down, and standing, without a look, or with its look's motion held
  // on its played-out last frame.
  bool CanAct() const;

  // Speed.
  void SetMoveSpeedMode(int32_t nMode);
  float GetMoveSpeedBase(int32_t nMode) const;
  float GetMoveSpeed(int32_t nMode) const;
  float GetCurMoveSpeed() const { return GetMoveSpeed(m_nSpeedMode); }

  // Status.
  // With bit 25 while flag word D has bit 2, both holders stop their effects.
  void SetStatusFlags(uint32_t dwFlags);
  void SetStatusFlags2(uint32_t dwFlags) { m_Status->m_dwFlags2 = dwFlags; }
  void SetStatusWord0(uint32_t dwWord) { m_Status->m_dwWord0 = dwWord; }
  void SetDown(bool bDown);
  uint32_t GetStatusFlags() const { return m_Status->m_dwFlags; }
  void SetGaugeValue(int32_t nValue);
  void SetGauge2Value(int32_t nValue);
  void SetGaugeMax(int32_t nMax) { m_Status->m_nGaugeAMax = nMax; }
  void SetGauge2Max(int32_t nMax) { m_Status->m_nGaugeBMax = nMax; }
  CCharaStatus& GetStatus() { return *m_Status; }
  const CCharaStatus& GetStatus() const { return *m_Status; }
  // The counted status, for a battle actor of the same character to share.
  const qvk::TNref_ptr<CCharaStatus>& GetStatusRef() const { return m_Status; }
  void StepShownGauges();
  void SnapShownGauges();

  // Hit shape.
  float GetHitRadius() const { return m_HitShape.m_bValid ? m_HitShape.m_fBound : 0.0f; }
  bool HitsActor(const CActorCl& other, float fMargin) const;
  const CValueRange& GetHitShape() const { return m_HitShape; }

  // Time stamps: index 7 writes all six; 0-4 also write 5; reads outside 0-5 give 0.
  uint32_t GetHeardTime(int nIndex) const;
  void SetHeardTime(int nIndex, uint32_t dwTime);
  uint32_t GetAskedTime(int nIndex) const;
  void SetAskedTime(int nIndex, uint32_t dwTime);

  // Names and texts.
  void SetName(const std::u16string& name);
  std::u16string GetNameString() const;
  bool SetLabel(int nIndex, const std::u16string& text);
  std::u16string GetLabel(int nIndex) const;
  void SetSecondName(uint32_t dwNumber, uint8_t byFlag);
  void SetSecondNameText(const std::u16string& text);

  // The title state; null until one is made (CreateTitleData).
  const CCharaTitleStateCl* GetTitleData() const { return m_pTitles.get(); }

  // Plain stores.
  void SetCarry(uint32_t dwState, uint64_t qwCarrier, uint64_t qwCarried);
  void SetFollow(int32_t nState, uint64_t qwFollowed);
  void SetExtParam(CActorExtParamCl* pExt);
  CActorExtParamCl* GetExtParam() const { return m_pExt.get(); }
  bool IsGate() const;
  void SetPendingAction(int32_t nDir);
  void ClearPendingAction() { m_byPendingA = 0; }
  void SetPendingAction2(int32_t nMotion, uint16_t ushArg);
  void ClearPendingAction2() { m_byPendingB = 0; }

  // Routes.
  CRouteMover* GetMover() const { return m_pMover.get(); }
  CRoutePath* GetRoutePath() const { return m_pRoutePath.get(); }
  CRouteSearcher* GetSearcher() const { return m_pSearcher.get(); }
  void ResetPath();
  // The mover stands still where it is and its path is forgotten.
  void StopAndResync();
  void StorePendingPath(const CWorldPath& path, int32_t nCounter);
  void ClearPendingPath() { m_pPendingPath.reset(); }
  const CWorldPath* GetPendingPath() const { return m_pPendingPath.get(); }
  bool ApplyPendingPath();
  void ClearTrails();
  void PushTrailPoints();
  void StepFootprints();
  // Stops and places the actor on the server's route (record 43): 0, or -1
  // when no route could be searched, -2 when the position on the way was
  // not reached.
  int32_t SetPathFromRecord(POINT start, POINT goal, const qvk::CNVec2& onTheWay, int32_t nSpeedMode,
                            float fMoveSpeed, uint8_t byRouteByte, int32_t nMoveModeA,
                            const CWorldPath& path);
  // Walks to a lattice point (a blocked one gives way to an open point
  // toward it) from where the walk in progress can be left: 0 started or
  // already going there, 1 the search goes on over the next frames
  // (ContinueMoveSearch), -1 refused (the own actor's move request is
  // outstanding) or failed, -2 no route. The own actor keeps its return
  // point and sends its move request once the route is set.
  int32_t MoveTo(POINT goal, bool bCheckTarget, bool bKeepRun, bool bSearchFlag);
  // An event's walk of the own actor to the goal it chose, taken as it is:
  // as MoveTo without check and keep-run, its request marked 1 all the same.
  int32_t WalkEventRoute(POINT goal, bool bSearchFlag);
  // The next slice of a search MoveTo left going; 0 when none is going.
  int32_t ContinueMoveSearch();
  // The own actor's move request waits for its answer.
  bool IsMoveRequestOutstanding() const;
  // Searches a route from one lattice point to another (flags of the route
  // search) into a smoothed world path; false when none was found.
  bool SearchWorldPath(POINT from, POINT to, uint32_t dwFlags, CWorldPath* pOut);

  // The look: the character drawing and the 2D sprite, built from the
  // character resource set of the look id or of the job and sex; an actor
  // with a look category (an item) shows that category's item icon.
  void CreateLook();
  void CreateSprite();
  void DeleteLook();
  void DeleteSprite();
  // The displayed equipment worn by the look and by the sprite: each part
  // with a layer and a part id, the first four layers without one bare (the
  // default dress on layer 1); the look then loads its images.
  void ApplyEquipToLook();
  void ApplyEquipToSprite();
  // Builds the look once it is wanted and the actor is not hidden.
  void LoadLookIfWanted();
  // False for an id outside the sets; a built look is rebuilt for a new id.
  bool SetLookId(uint32_t dwLookId);
  CCharaDrawCl* GetLook() const { return m_pLook.get(); }
  // Footprints, ripples and the step sound of this actor; made by Init.
  CCharaFieldEffectWorkCl* GetFieldEffectWork() const { return m_pFieldEffectWork.get(); }
  CCharaSprAnim* GetSprite() const { return m_pSprite.get(); }
  // The look shows the shown motion and the direction; on the first pass
  // it steps and a played-out motion gives way to the idle one.
  void AnimateLook(bool bFirstPass);
  // The field drawing of the look at the actor's point, with its draw
  // offset, fade (as alpha) and scale.
  int DrawLook(IDirect3DDevice9* pDevice, const t_FieldView& view);
  // Asks the caches ahead for the fields the field scene's draw loops read
  // (a hint: nothing changes).
  void FetchDrawFields() const {
    FetchLine(&m_fWorldX);
    FetchLine(&m_nMotion);
    FetchLine(&m_fFade);
    FetchLine(&m_adwDrawColours);
    FetchLine(&m_pLook);
  }
  // What the field drawing reads beside the look: the reflection's drop
  // below the feet (the offset word), a monster's flags (flag word B) and
  // level (the first status word), the option word (flag word D; bit 2 sees
  // faded actors), and the charge dial's remaining and whole time (the
  // timed value and the timed word).
  int32_t GetReflectionOffset() const { return static_cast<int32_t>(m_dwOffsetWord); }
  uint32_t GetMonsterFlags() const { return m_dwFlagB; }
  int32_t GetLevel() const { return static_cast<int32_t>(m_Status->m_dwWord0); }
  uint32_t GetOptionWord() const { return m_dwFlagD; }
  float GetChargeLeft() const { return m_fTimedValue; }
  float GetChargeTotal() const { return static_cast<float>(m_dwTimedWord); }
  // The 2D sprite's hit boxes, placed at the actor's screen position in the
  // view at the actor's scale, hold the screen point; false without a sprite.
  bool SpriteHitsScreenPoint(const t_FieldView& view, const qvk::CNVec2& screenPoint) const;

  // What the actor holds, each made on demand (true once it exists): its money, items,
  // equipment, techniques (lists 1 to 3), action buffs and titles.
  bool CreateMoney();
  bool CreateItemList();
  bool CreateEquipMap();
  bool CreateTechList();
  bool CreateTechList2();
  bool CreateTechList3();
  void DeleteTechList3();
  bool CreateBuffList();
  bool CreateTitleData();
  // The visible equipment: null or an empty map deletes it, else a copy
  // replaces it; the display flag is kept either way, and the look and the
  // sprite wear it at once.
  void SetDispEquip(const CDispEquipCl* pEquip, uint8_t byFlag);
  // A copy of the titles; false without title data.
  bool SetTitleData(const CCharaTitleStateCl& titles);
  // 2 when the item is in the item list, 4 in the equipment map, else 0
  // (also for an all-zero key).
  uint32_t FindItemPlace(const t_ItemKey& key) const;
  // The circle of the card worn in slot 16 while the circle data holds it,
  // it is not dissolved and this character is a member not expelled; else 0.
  uint32_t GetSlot16CircleId() const;
  // What a technique costs this character: its base plus its ratio of one
  // of two status values (the second with the ratio base), raised by the
  // status's percent; every step cut toward zero, within the 32-bit range.
  int32_t CalcTechValue(const t_TechRecord& tech) const;

  // The look holder: a counted handle to the look that others (effects)
  // keep; it sees null once the look is deleted. A new holder for a look
  // replaces the actor's (the old one goes with its last reference).
  void CreateLookHolder(CCharaDrawCl* pLook);
  void SetLookHolderTarget(CCharaDrawCl* pLook);
  qvk::TNsync_ref_object<CCharaDrawCl>* GetLookHolder() const { return m_pLookHolder; }

  // Asks the server to show a balloon over the actor (75).
  bool SendBalloon(uint32_t dwBalloon);
  // Outside a battle: with bTurn, turns toward its target when that is in
  // its list at most 12 lattice columns and 24 rows away (unless its
  // direction is locked) and sends its direction (71); then asks for the
  // motion with its argument (73). bShow is for the emote's text line.
  void PlayEmote(int32_t nMotion, bool bShow, bool bTurn, uint16_t ushArg);
  // The carrier of the actor's carry pair sits down carrying (14) and the
  // carried one sits on it (15), at its point and facing its way.
  void SitOnCarrier();
  // The mover's direction word; 0 without a mover.
  uint32_t GetMoveState() const;
  // The active hit shape overlaps an active shape within the margin.
  bool HitsShape(const CValueRange& shape, float fMargin) const;
  // The timed value runs down by the step, not below 0.
  void StepTimedValue(float fStep);
  // A new timed value (also the whole time) and the effect shown while it
  // runs; the old timed effect ends first.
  void SetTimedEffect(uint32_t dwValue, uint32_t dwEffectId);

  // Anchors of balloons and names relative to the feet.
  POINT GetBalloonAnchor() const;
  POINT GetNameAnchor() const;

  // Effects on effect holder 0 or 1, started at the actor (following it
  // when bFollow) with the request's flags: A immediate, B unique, C drawn
  // even when effects are off. Nothing while the actor's effects are
  // switched off (flag word D bit 2 with status bit 25); then both holders stop.
  void StartEffect(uint32_t nHolder, uint32_t dwEffectId, bool bFollow, uint8_t byFlagA, uint8_t byFlagB,
                   const qvk::CNVec3& offset, const qvk::CNVec3& scale, uint8_t byFlagC);
  void FinishEffect(uint32_t nHolder, uint32_t dwEffectId);
  // Holder 0, 1 or 2 (both): every effect finished, the queues emptied.
  void StopEffects(uint32_t nHolder);
  // Both holders stopped, the link list emptied (its effects finished with bFinish).
  void ClearEffectHolders(bool bFinish);
  // Once a frame: links of finished effects go, the holders start what waits.
  void PumpEffects();
  CEffectHolder* GetEffectHolder(uint32_t nHolder) const;
  // Once a frame from the movement step: the down, status, timed, hidden
  // and battle-monster effects follow the actor's state, then the ambient one.
  void UpdateStatusEffects();
  // The first effect id runs on holder 0 while the own actor is near.
  void UpdateAmbientEffect();

  CActorListCl* GetList() const { return m_pList; }
  // Out of the list's quad tree, with no list any more.
  void LeaveList();

  // Fields (see t_ActorCreateInfo for the ones the server fills).
  qvk::CNVec3 m_Pos;
  float m_fWorldX = 0.0f;
  float m_fWorldY = 0.0f;
  uint32_t m_dwFloorId = 0;
  int32_t m_nCellX = 0;
  int32_t m_nCellY = 0;
  uint32_t m_dwCreated = 0;
  int32_t m_nRemoveCount = 0;
  uint8_t m_byAppearFlag = 0;
  std::array<uint32_t, kTimeSlots> m_adwHeard{};
  std::array<uint32_t, kTimeSlots> m_adwAsked{};
  uint8_t m_byDistanceHidden = 0;
  uint64_t m_qwUid = 0;
  uint32_t m_dwKind = 0;
  uint32_t m_dwServerFlags = 0;
  uint32_t m_dwStateWord = 0;
  uint32_t m_dwFlagD = 0;
  uint8_t m_byOwn = 0;
  uint32_t m_dwPartyId = 0;
  uint32_t m_dwRec35Word = 0;
  uint64_t m_qwBattleId = 0;
  uint64_t m_qwBattlePartner = 0;
  int32_t m_nMotion = 0;
  uint16_t m_ushMotionArg = 0;
  uint32_t m_dwDispFlags = 0;
  float m_fScale = 1.0f;
  int32_t m_nDrawOffsetX = 0;
  int32_t m_nDrawOffsetY = 0;
  uint32_t m_dwOffsetWord = 0;
  float m_fLabelHeight = -64.0f;
  int32_t m_nLabelX = 30;
  int32_t m_nHeadHeight = -88;
  int32_t m_nLabelCount = 10;
  float m_fFade = 1.0f;
  float m_fFadeTarget = 1.0f;
  float m_fFadeStep = 1.0f / 120.0f;
  uint64_t m_qwTargetUid = 0;
  uint32_t m_dwCarryState = 0;
  uint64_t m_qwCarrier = 0;
  uint64_t m_qwCarried = 0;
  int32_t m_nFollowState = 0;
  uint64_t m_qwFollowed = 0;
  uint32_t m_adwCharaKind[6] = {};
  uint32_t m_dwLookCategory = 0;
  uint16_t m_ushLookIndex = 0;
  uint8_t m_byRouteByte = 0;
  int32_t m_nSpeedMode = 1;
  int32_t m_nMoveModeA = 0;
  int32_t m_nMoveModeB = 0;
  float m_fMoveSpeed = 1.0f;
  uint8_t m_byServerFlagByte = 0;
  int32_t m_nPendingPathCounter = 0;
  int32_t m_nRouteResult = 0;
  uint8_t m_byLookWanted = 0;
  uint8_t m_byLookBuilt = 0;
  uint32_t m_adwEffectIds[5] = {};
  uint32_t m_dwBadgeKind = 1;
  int32_t m_anFourWords[4] = {};
  char16_t m_szName[kNameUnits] = {};
  uint32_t m_adwThreeWords[3] = {};
  uint8_t m_byRec34Byte = 0;
  uint16_t m_ushRec34Half = 0;
  uint8_t m_byMoveRequested = 0;
  // The own actor's walk toward a checked character: the check request
  // follows its arrival.
  uint8_t m_byCheckTarget = 0;
  uint8_t m_byPendingA = 0;
  int32_t m_nPendingA = 0;
  uint8_t m_byPendingB = 0;
  int32_t m_nPendingB = 0;
  uint16_t m_ushPendingBArg = 0;
  uint32_t m_adwDrawColours[2] = {};
  std::u16string m_aLabels[3];
  int16_t m_shSignBoard = 0;  // the signboard's state; its text is label 0
  float m_fConsider = 0.0f;   // the server's consider value
  uint16_t m_ushRec35Half = 0;
  int32_t m_nShownGaugeA = 0;
  int32_t m_nShownGaugeB = 0;
  uint32_t m_dwSecondNameNo = 0;
  uint8_t m_bySecondNameFlag = 0;
  std::u16string m_SecondName;
  uint32_t m_dwRec36Word = 0;
  uint32_t m_dwFlagB = 0;
  std::vector<qvk::CNVec2> m_Trail1;
  std::vector<POINT> m_Trail2;
  std::vector<t_ActorFootprint> m_Footprints;
  uint32_t m_dwRec42Word = 0;
  std::u16string m_Rec42Text;
  uint16_t m_ushRec35Half2 = 0;
  float m_fTimedValue = 0.0f;
  uint32_t m_dwTimedWord = 0;
  uint32_t m_dwTimedEffectId = 0;
  // Set by the server when a walk should end in a fading removal.
  uint8_t m_byRemoveOnArrival = 0;
  // Set when the actor should stand up at its next movement step.
  uint8_t m_byStandUp = 0;
  // The zone of the floor it stands in, once a warp or a zone change named
  // it; a fresh actor's zone is not known.
  std::optional<int16_t> m_oZone;
  // The title name the server gives: a value, its text and a length word.
  uint32_t m_dwTitleNameValue = 0;
  std::u16string m_TitleName;
  uint16_t m_ushTitleNameLength = 0;
  // Beside its look number: a value and the look range the server sends
  // with the visible equipment.
  uint32_t m_dwLookValue = 0;
  uint32_t m_adwLookRange[2] = {};
  std::unique_ptr<t_ActorMoney> m_pMoney;
  std::unique_ptr<CItemListCl> m_pItems;
  std::unique_ptr<CItemDataCl> m_pEquipment;
  std::unique_ptr<CDispEquipCl> m_pDispEquip;
  uint8_t m_byDispEquipFlag = 0;
  std::unique_ptr<CTechListCl> m_pTechs;
  std::unique_ptr<CTechListCl> m_pTechs2;
  std::unique_ptr<CTechListCl> m_pTechs3;
  std::unique_ptr<CActionBuffListCl> m_pBuffs;
  std::unique_ptr<CCharaTitleStateCl> m_pTitles;

 private:
  // The own character's route-length limit above which a walk runs.
  float RunThreshold() const;
  // A search's result: the walk starts on a found route at the speed mode.
  // The lattice point a new walk starts from; false when no walk can start.
  bool FindMoveStart(POINT* pStart) const;
  // MoveTo from the start found to its goal; bMarked: the request's check
  // field 1 (the check itself on arrival only with bCheckTarget).
  int32_t MoveFrom(POINT start, POINT goal, bool bCheckTarget, bool bKeepRun, bool bSearchFlag, bool bMarked);
  int32_t FinishMoveSearch(RouteSearchResult eResult, bool bCheckTarget, int32_t nSpeedMode, bool bMarked);
  void SendMoveRequest(bool bCheckTarget, bool bMarked, bool bConfined);
  // The look of an item lying on the field: its category's icon.
  void CreateItemIconLook();
  // Look and sprite made and dressed in the displayed equipment.
  void BuildLookAndSprite();
  // The sounds and effects of a fresh actor's start-up signals and its
  // first effect.
  void StartArrivalSignals();
  void CreateEffectHolders();
  bool AreEffectsOff() const;
  // Starts the effect following the actor on the holder while bOn, else finishes it.
  void ShowStateEffect(uint32_t nHolder, uint32_t dwEffectId, bool bOn, const qvk::CNVec3& offset);
  // Near the own actor: within the hit radii plus 800 x 600 world units.
  bool IsNearOwnActor() const;
  void ReleaseEffectHolders();
  // The quad tree's set of the actor's kind.
  int GetQuadSet() const { return m_dwKind == KIND_PC ? 0 : 1; }

  std::unique_ptr<CQuadCellLink> m_pQuadLink;
  std::unique_ptr<CActorExtParamCl> m_pExt;
  std::vector<std::unique_ptr<CActorAccessorCl>> m_Accessors;
  CActorListCl* m_pList = nullptr;
  qvk::TNref_ptr<CCharaStatus> m_Status;
  CValueRange m_HitShape;
  std::unique_ptr<CRouteSearcher> m_pSearcher;
  std::unique_ptr<CRoutePath> m_pRoutePath;
  std::unique_ptr<CRouteMover> m_pMover;
  std::unique_ptr<CWorldPath> m_pPendingPath;
  std::unique_ptr<CCharaDrawCl> m_pLook;
  std::unique_ptr<CCharaFieldEffectWorkCl> m_pFieldEffectWork;
  std::unique_ptr<CEffectLinkList> m_pEffectLinks;
  std::unique_ptr<CEffectHolder> m_apEffectHolders[2];
  std::unique_ptr<CCharaSprAnim> m_pSprite;
  qvk::TNsync_ref_object<CCharaDrawCl>* m_pLookHolder = nullptr;  // one count is the actor's
  // Where the last own walk began and where it left the walk before it.
  qvk::CNVec2 m_MoveStart;
  qvk::CNVec2 m_MoveCut;
};
