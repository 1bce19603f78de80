// The animation arrangement of one character: the base animation of its
// motion and direction (layer -1 of its player) and up to five equipment
// part animations (layers 0-4, for slots 1-5) that the base places through
// nested cell parts, all taken from character resource sets. It keeps the
// character's timing and hit regions; the actor code draws it.
#pragma once

#include "CSprAnimPlayer.h"
#include "CSprHitRegionList.h"

#include <cstdint>
#include <map>
#include <string>

class CCharaResManager;
class CCharaResSet;
class CSprAnim;

class CCharaSprAnim {
 public:
  static constexpr int32_t kLastMotion = 165;
  static constexpr uint32_t kFirstLayerSlot = 1;
  static constexpr uint32_t kLastLayerSlot = 5;

  CCharaSprAnim() = default;
  ~CCharaSprAnim() { Clear(); }
  CCharaSprAnim(const CCharaSprAnim&) = delete;
  CCharaSprAnim& operator=(const CCharaSprAnim&) = delete;

  // Binds the set of the id (false for 0 or an unknown id) with the variant,
  // and puts part 1 into slot 6 and part 10 into slot 5 from it.
  bool Init(const CCharaResManager* pSets, uint32_t dwSetId, uint32_t dwVariant);
  // The part of a slot, from the set of the id (0: the bound set); part 0,
  // an unknown set or an unknown part empties the slot. Takes effect at the
  // next SetMotion or Reload.
  void SetPart(uint32_t nSlot, uint32_t dwPartId, uint32_t dwSetId);
  // Loads the base animation of the motion and direction, then the part
  // layers; false without a set, for a motion outside 0-165, or when the
  // motion, the direction or the base animation is missing.
  bool SetMotion(int32_t nMotion, int32_t nDir, bool bResetTime);
  bool SetMotionKeepDir(int32_t nMotion, bool bResetTime) { return SetMotion(nMotion, m_iDir, bResetTime); }
  // True at once for the current motion and direction; the time restarts
  // when asked or for another motion.
  bool Turn(int32_t nMotion, int32_t nDir, bool bResetTime);
  void Reload();
  // Advances by the whole steps of dt; true when the motion has ended.
  bool Update(float dt);
  // The player runs at the drawing animation's play time.
  void SyncAnimTime(const CSprAnim* pAnim);
  // The hit boxes (kinds 1 and 2) of the current frame at the position.
  void RebuildHits(float x, float y);
  // Unbound again, without parts.
  void Clear();

  int32_t GetMotion() const { return m_iMotion; }
  int32_t GetDir() const { return m_iDir; }
  CSprAnimPlayer& GetPlayer() { return m_Player; }
  const CSprHitRegionList& GetHits() const { return m_Hits; }
  // The part id in a slot; 0 when empty.
  uint32_t GetPartId(uint32_t nSlot) const;
  // The set's cached data of the animation (loaded through its archive when
  // one is named), with one use for the caller; null when none.
  static CSprAnimData* GetAnim(CCharaResSet& set, const char* pszArchive, const char* pszAnim);

 private:
  struct t_Part {
    uint32_t dwPartId;
    CCharaResSet* pSet;
    uint32_t nEntry;
  };
  // Where one animation file of a set lies.
  struct t_AnimPath {
    std::string strArchive;
    std::string strFile;
  };

  // The direction record of the current motion and direction; 0 when none.
  uint32_t FindDirRecord(uint32_t* pMotionEntry) const;
  bool LoadBase(uint32_t nRecord);
  // True when the slot is empty or its part loaded.
  bool LoadLayer(uint32_t nSlot);
  void LoadLayers();

  uint32_t m_dwSetId = 0;
  CCharaResSet* m_pSet = nullptr;
  uint32_t m_dwVariant = 0;
  int32_t m_iMotion = 0;
  int32_t m_iDir = 0;
  CSprAnimPlayer m_Player;
  CSprHitRegionList m_Hits;
  std::map<uint32_t, t_Part> m_Parts;
};
