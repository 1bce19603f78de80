// What walking characters leave on the field: footprints in sand and snow
// and ripples in shallow water (one-shot sprites from the footprint package),
// water effects where runners cross marked ground, and their step sounds in
// four slots (slot 0 the own actor, 1-3 others near it). Resident in the
// game context; actors ask through their CCharaFieldEffectWorkCl, the
// play-main step runs Update once a frame and the field draw calls Draw.
// Main thread only.
#pragma once

#include "CSprAnim.h"
#include "CSprAnimMap.h"
#include "Effect/CEffectLinkList.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qvk {
class CNFileSys;
class CNPkdFileMap;
class CNSeManager2;
}  // namespace qvk
class CActorCl;
class CFieldLayer;
class CFieldView;
class CImageBankHandle;
class CImageBankMap;
class CSprAnimData;
struct IDirect3DDevice9;

// One step-sound slot; kind 1 ground sounds, 2 sounds by look number.
struct t_StepSoundSlot {
  uint64_t qwActorId = 0;  // 0: free
  int32_t nKind = 0;
  int32_t nTimer = 0;  // ms; kStepLoop for a looping sound
  uint32_t dwStamp = 0;
  int32_t nLooping = 0;
  uint32_t dwHandle = 0;
};

// A row of the step-sound table: sound, looping flag and the interval by
// speed mode (0/4, 1/5, 2, 3, other).
struct t_StepSoundRow {
  int32_t nKey;
  int32_t nSoundId;
  int32_t nLooping;
  int32_t anInterval[5];
};

// A sprite resource: the package member and the bank it draws from, loaded
// on first use.
struct t_FieldEffectRes {
  std::string strPackage;
  std::string strAnim;
  std::string strBank;
  CSprAnimData* pData = nullptr;
  CImageBankHandle* pBank = nullptr;
};

// A running footprint, ripple or water effect.
struct t_FieldEffectRec {
  uint8_t byActive = 0;
  int32_t nKind = 0;      // 1 ripple, 2 footprint, 3 water effect
  int32_t nPriority = 0;  // 1 for the own actor
  float x = 0.0f;
  float y = 0.0f;
  std::unique_ptr<CSprAnim> pSprite;  // none for a water effect
  int32_t nEffectId = 0;              // of a water effect
  CEffectLinkList effects;            // the water effect's started effect
};

class CCharaFieldEffectCl {
 public:
  static constexpr int32_t kStepLoop = 0x7FFFFFFF;
  static constexpr int32_t kSlotCount = 4;
  static constexpr float kStepRange = 420.0f;
  static constexpr int32_t kFrameMs = 16;
  static constexpr int32_t kFieldEffectGridId = 1200;
  static constexpr int32_t kRippleRes = 0;
  static constexpr int32_t kSandRes = 10;
  static constexpr int32_t kSnowRes = 20;

  // Not loaded, four free slots, the step-sound table.
  CCharaFieldEffectCl();
  virtual ~CCharaFieldEffectCl();
  CCharaFieldEffectCl(const CCharaFieldEffectCl&) = delete;
  CCharaFieldEffectCl& operator=(const CCharaFieldEffectCl&) = delete;

  // False without a file system or bank map; registers the 17 resources
  // (nothing is opened yet).
  bool Init(qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap, CImageBankMap* pBankMap, int32_t nCapacity);
  // Once a frame: ended sprites go, the others advance; then the step sounds.
  void Update();
  // The sprites on the view's visible cells, at the layer value's depth.
  void Draw(IDirect3DDevice9* pDevice, const CFieldView& view, int32_t nLayer);
  // Stops the looping step sounds, frees the slots and every effect.
  void Clear();
  // Clear, then the resources and the animation map go; not loaded.
  void Release();

  static constexpr int32_t kKindRipple = 1;
  static constexpr int32_t kKindFootprint = 2;
  static constexpr int32_t kKindWater = 3;

  void AddRipple(float x, float y, bool bOwn);
  // Beside the path: 10 units along the direction's angle, turned half a
  // circle on odd steps.
  void AddFootprint(float x, float y, bool bSnow, int32_t nDir, uint32_t dwStep, bool bOwn);
  // The water effect of a field-effect grid value where a runner passes; a
  // value without one adds nothing (and takes no room). The effect system
  // that plays the effect does not exist yet: the record holds no started
  // effect and goes at the next Update, as one whose effect has finished.
  void AddWaterEffect(float x, float y, int32_t nGround, bool bOwn);
  // The effect id of a field-effect grid value; 0 for none.
  static int32_t WaterEffectId(int32_t nGround);

  void RequestStepSound(const CActorCl* pActor);
  void UpdateStepSounds(int32_t nElapsed);
  void StopStepSound(t_StepSoundSlot& slot);
  // 0 none, 1 ground sounds, 2 by look number.
  static int32_t GetStepSoundKind(const CActorCl* pActor);
  // The ground sound of a field-effect grid value; -1 for none.
  static int32_t GroundSoundId(int32_t nValue);
  // The field-effect grid (id 1200) of the actor's floor; null without one.
  static const CFieldLayer* FindEffectGrid(const CActorCl* pActor);

  bool IsLoaded() const { return m_bLoaded; }
  uint32_t GetFrameCounter() const { return m_dwFrame; }
  const std::vector<t_StepSoundSlot>& GetSlots() const { return m_Slots; }
  const std::vector<std::unique_ptr<t_FieldEffectRec>>& GetEffects() const { return m_Effects; }
  const std::map<int32_t, t_StepSoundRow>& GetStepTable() const { return m_StepTable; }

 private:
  bool MakeRoom(int32_t nPriority);
  bool LoadResource(t_FieldEffectRes& res);
  void AddSprite(int32_t nRes, int32_t nKind, float x, float y, bool bOwn);
  // An active record of the kind at the point, appended.
  t_FieldEffectRec& Append(int32_t nKind, float x, float y, bool bOwn);
  void RegisterResources();
  // The slot of another actor: refreshed, taken or stopped by distance.
  void RequestOtherSlot(const CActorCl* pActor, int32_t nKind, float fDistance);
  // Picks and plays (or keeps) the slot's sound for its actor.
  void SoundSlot(t_StepSoundSlot& slot, const CActorCl& actor, const CActorCl* pOwn, const CFieldLayer* pGrid,
                 qvk::CNSeManager2* pSe);

  bool m_bLoaded = false;
  int32_t m_nCapacity = 0;
  qvk::CNFileSys* m_pFileSys = nullptr;
  qvk::CNPkdFileMap* m_pPkdMap = nullptr;
  CImageBankMap* m_pBankMap = nullptr;
  std::unique_ptr<CSprAnimMap> m_pAnimMap;
  uint32_t m_dwFrame = 0;
  uint32_t m_dwLastUpdate = 0;
  int32_t m_nRequests = 0;
  std::vector<t_StepSoundSlot> m_Slots;
  std::map<int32_t, t_StepSoundRow> m_StepTable;
  std::map<int32_t, t_FieldEffectRes> m_Resources;
  std::vector<std::unique_ptr<t_FieldEffectRec>> m_Effects;
};
