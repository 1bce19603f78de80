// Plays the game's sound effects and voices. The game registers numbered
// tables of effect records; a play names a table and a record and gets a
// non-zero handle. Up to 64 play slots: a finished copy of the same effect
// is reused with its buffer, else a free or silent slot, else the oldest
// slot of lower or equal priority is stolen. Effect data come from loose
// files or sound-effect packs through the file system's worker, and
// recently loaded images from the cache; sounds start when their data is
// there, at the latest at the next Update. Per-table volumes and mutes serve
// as channels. Main thread only.
#pragma once

#include "Dx8_CNSeInfo2.h"
#include "Dx8_CNSePkdMan.h"
#include "Dx8_CNSeSoundCache.h"
#include "Dx8_CNSeTblInfo.h"
#include "Dx8_NVolume.h"
#include "Sys_CNVec.h"

#include <win32.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CBaseSound;

namespace qvk {

class CNFileSys;
class CNFsQueue;

constexpr int NSE_SLOT_MAX = 64;
constexpr int NSE_TABLE_VOLUME_MAX = 32;
// Results of the handle operations.
constexpr int NSE_OK = 0;
constexpr int NSE_BAD_HANDLE = 4;  // 0, stale, or stopping
constexpr int NSE_NO_DEVICE = 5;
constexpr int NSE_NOT_LOOPING_3D = 6;
constexpr int NSE_CREATE_FAILED = 255;

// The load completion of the manager's queued loads (main thread).
void GNFsTransToMemSND(CNFileSys* pFileSys, CNFsQueue* pQueue, uint32_t dwCallbackValue);

class CNSeManager2 {
 public:
  CNSeManager2(int iMaxSE, int nCacheEntries, uint32_t nCacheBytes);
  virtual ~CNSeManager2();
  CNSeManager2(const CNSeManager2&) = delete;
  CNSeManager2& operator=(const CNSeManager2&) = delete;

  void SetFolder(const char* pszFolder);
  // The key of the packs' enciphered blocks (a setting of the program).
  void SetPackKey(const char* pszKey) { m_Packs.SetKey(pszKey); }
  // Registers the game's records (not copied) under the id, replacing a
  // table of that id, and opens the packs they name.
  void LoadTable(uint32_t dwTable, int nCount, const NSeTblRec* pRecords, const char* pszFolder);
  bool RemoveTable(uint32_t dwTable);
  CNSeTblInfo* GetTable(uint32_t dwTable);
  const NSeTblRec* GetRecord(uint32_t dwTable, int nIndex);

  // The handle of the play, 0 when nothing plays.
  uint32_t Play(uint32_t dwTable, int nIndex, const CNVec3* pPos, float fVolume, int nPriorityOffset);
  int Stop(uint32_t dwHandle);
  // Silences the sound for one Update, then stops it.
  int RequestStop(uint32_t dwHandle);
  int SetVolume(uint32_t dwHandle, float fVolume);
  int SetPosition(uint32_t dwHandle, const CNVec3& vPos);
  bool IsPlaying(uint32_t dwHandle);

  void SetTableMute(uint32_t dwTable, bool bMute);
  bool IsTableMuted(uint32_t dwTable);
  void RequestStopTable(uint32_t dwTable);
  void SetTableVolume(int nTable, float fVolume);
  void SetSeVolume(float fVolume) { SetTableVolume(0, fVolume); }
  float GetTableVolume(int nTable) const;

  void SetListener(const CNVec3* pListenerPos, float fAngle);
  const CNVec3& GetListenerPos() const { return m_vListenerPos; }
  float GetListenerAngle() const { return m_fListenerAngle; }
  // Once per update of the game sound front.
  void Update();
  void StopAll();
  void Term();

  // Makes a sound buffer from a RIFF WAVE image of nSize bytes and writes
  // its number through the info: 0, or NSE_CREATE_FAILED.
  int CreateFromMemory(const char* pszName, const BYTE* pImage, uint32_t nSize, const NSeCreateInfo& info);

  CNSeSoundCache& GetCache() { return m_Cache; }
  CNSePkdMan& GetPacks() { return m_Packs; }
  // The slot that carries the handle, or null.
  const CNSeInfo2* FindSlotOf(uint32_t dwHandle) const;

 private:
  CNSeInfo2* SlotOf(uint32_t dwHandle);
  CNSeInfo2* FindSlot(int nPriority, uint32_t dwTable, int nIndex);
  CNSeInfo2* FindFinishedCopy(uint32_t dwTable, int nIndex);
  CNSeInfo2* StealSlot(int nPriority);
  void LoadAndStart(CNSeInfo2& slot, const CNVec3* pPos, int32_t lAttenuation, uint32_t dwState);
  void StartSlot(CNSeInfo2& slot, const CNVec3* pPos, int32_t lAttenuation);
  // The slot's data arrived or its load ended: start it, or give it up.
  void SettleSlot(CNSeInfo2& slot);
  void ReleaseSlotBuffer(CNSeInfo2& slot);
  void AdvanceHandle();
  int32_t Attenuation(const CNSeInfo2& slot, float fVolume) const;
  static CBaseSound* BaseSound();
  static bool HasDevice();

  std::string m_strFolder;
  int m_iMaxSE;
  std::vector<std::unique_ptr<CNSeInfo2>> m_pSeInfo;
  CNVec3 m_vListenerPos;
  float m_fListenerAngle = 0.0f;
  float m_fDistanceFactor = 1.0f;
  std::map<uint32_t, std::unique_ptr<CNSeTblInfo>> m_Tables;
  uint32_t m_dwNextHandle = 1;
  std::vector<float> m_fTableVolume{10.0f};
  std::list<uint32_t> m_StopRequests;
  CNSeSoundCache m_Cache;
  CNSePkdMan m_Packs;
};

}  // namespace qvk
