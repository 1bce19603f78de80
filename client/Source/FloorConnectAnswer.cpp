#include "FloorConnectAnswer.h"

#include "ActorCreate.h"
#include "ActorRecord.h"
#include "CChunkRun.h"
#include "CMyCharaInfoCl.h"
#include "CPlayTimeLimit.h"
#include "CheckedName.h"
#include "GetItemListFromChunkCl.h"
#include "t_ChunkDataHead.h"

#include <Sys_CNInfinityLoopException.h>

#include <string>

namespace {

constexpr const char* kSource = "CTaskPlayIn";
constexpr size_t kRunStart = 40;
constexpr size_t kFloorRecordSize = 228;
constexpr size_t kLastPosSize = 20;
constexpr size_t kOwnCharaSize = 644;
constexpr size_t kStatusBlockAt = 148;
constexpr size_t kPlayInSize = 24;
constexpr size_t kItemListHeadSize = 8;
// An item list head with another word at 4 is passed over.
constexpr uint32_t kOwnItemList = 1;

size_t MinSize(uint16_t ushId) {
  switch (ushId) {
    case 32:
      return kFloorRecordSize;
    case 191:
      return kLastPosSize;
    case 33:
      return kOwnCharaSize;
    case 196:
      return kPlayInSize;
    case 54:
      return kItemListHeadSize;
    default:
      return 0;
  }
}

// An 8-bit text of at most uWidth bytes, ending at its first zero.
std::string Text8(const uint8_t* p, size_t uWidth) {
  size_t n = 0;
  while (n < uWidth && p[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

void ReadFloorRecord(const ActorRecord& r, t_FloorDesc& desc) {
  uint32_t* const apWords[8] = {&desc.dwFloorId, &desc.dwAltMapId2, &desc.dwWord3,      &desc.dwWord4,
                                &desc.dwFlags,   &desc.dwAltMapId1, &desc.dwDisasterId, &desc.dwMusicVolume};
  for (size_t i = 0; i < 8; ++i) *apWords[i] = r.U32(4 + 4 * i);
  desc.strName = r.Text(36).substr(0, 31);
  std::string* const apNames[4] = {&desc.strMapData, &desc.strImageInfo, &desc.strImageBank, &desc.strMusic};
  for (size_t i = 0; i < 4; ++i) *apNames[i] = Text8(r.Data() + 100 + 32 * i, 32);
}

// Record 33: the own actor's creation record, and the words the own
// character's data keeps beside it. The block at 148 is the status record of
// 114 words, read as the server's status message (record 106) reads it.
void ReadOwnChara(const ActorRecord& r, CMyCharaInfoCl& out) {
  t_ActorCreateInfo info;
  info.m_qwUid = r.U64(4);
  info.m_dwKind = r.U32(12);
  info.m_dwServerFlags = r.U32(16);
  info.m_dwStateWord = r.U32(20);
  info.m_dwPartyId = r.U32(24);
  info.m_dwFlagD = r.U32(28);
  info.m_nCellX = r.S16(32);
  info.m_nCellY = r.S16(34);
  info.m_dwRec36Word = r.U32(36);
  info.m_nMotion = r.S16(40);
  info.m_ushMotionArg = r.U16(42);
  info.m_nDir = r.S8(47);
  for (size_t i = 0; i < 3; ++i) info.m_adwThreeWords[i] = static_cast<uint32_t>(r.S8(48 + i));
  out.m_dwOwnWord = r.U32(52);
  char16_t szName[34] = {};
  ReadCheckedName(r.Data() + 56, szName, 34);
  info.m_Name = szName;
  for (size_t i = 0; i < 6; ++i) info.m_adwCharaKind[i] = r.U32(124 + 4 * i);
  info.m_Status.SetWords(r.Data() + kStatusBlockAt);
  out.m_adwPartWords[0] = r.U32(608);
  out.m_adwPartWords[1] = r.U32(612);
  info.m_ushRec34Half = r.U16(616);
  info.m_ushRec35Half = r.U16(618);
  info.m_dwRec35Word = r.U32(620);
  for (size_t i = 0; i < 4; ++i) info.m_anFourWords[i] = static_cast<int32_t>(r.U32(624 + 4 * i));
  out.m_byPlayFlag = r.U8(640) != 0 ? 1 : 0;
  info.m_byOwn = 1;
  out.m_OwnActor = info;
}

// A list's head record: its decoder takes the list's records from the run
// (a second head of another list is held for the caller). True for ids
// that head no list; false when a decoder fails.
bool ReadList(CChunkRun& run, const uint8_t* p, CMyCharaInfoCl& out) {
  constexpr bool kWalkOn = true;
  switch (t_ChunkDataHead::GetId(p)) {
    case 54:
      return qvk::NGetLE32(p + 4) != kOwnItemList ||
             GetItemListFromChunkCl(run, p, &out.m_Items, &out.m_Equipment, kWalkOn);
    case 67:
      return CDispEquipCl::Decode(run, p, out.m_DispEquip, &out.m_byDispEquipFlag, kWalkOn);
    case 70:
      return CScutDataCl::Decode(run, p, out.m_Shortcuts, kWalkOn);
    case 73:
      return CScutDataCl::DecodeDeck(run, p, out.m_SkillDeck, kWalkOn);
    case 92:
      return CTechListCl::Decode(run, p, out.m_Techs, kWalkOn);
    case 97:
      return CActionBuffListCl::Decode(run, p, out.m_Buffs, kWalkOn);
    case 173:
      return CCookingListCl::Decode(run, p, out.m_Recipes, kWalkOn);
    case 182:
      return CMacroDataCl::Decode(run, p, out.m_Macros, kWalkOn);
    case 188:
      return CFriendListCl::Decode(run, p, out.m_Friends, kWalkOn);
    case 226:
      return out.m_Titles.SetFromChunk(p, t_ChunkDataHead::GetSize(p));
    default:
      return true;
  }
}

// The next record of the run when it has the id.
const uint8_t* Expect(CChunkRun& run, uint16_t ushId) {
  const uint8_t* p = run.Next();
  return p != nullptr && t_ChunkDataHead::GetId(p) == ushId ? p : nullptr;
}

ActorRecord Record(const uint8_t* p) {
  return ActorRecord(p, t_ChunkDataHead::GetSize(p));
}

int Decode(const uint8_t* pMsg, size_t uSize, CMyCharaInfoCl& out, CPlayTimeLimit* pLimit) {
  if (uSize < kRunStart || !CChunkRun::Check(pMsg, uSize, kRunStart, kSource, __LINE__, MinSize)) return -1;
  for (size_t i = 0; i < 3; ++i) out.m_adwEcho[i] = qvk::NGetLE32(pMsg + 20 + 4 * i);
  CChunkRun run(pMsg, uSize, kRunStart, kSource, __LINE__);
  const uint8_t* pFloor = Expect(run, 32);
  if (pFloor == nullptr) return -1;
  ReadFloorRecord(Record(pFloor), out.m_FloorDesc);
  const uint8_t* pLast = Expect(run, 191);
  if (pLast == nullptr) return -1;
  // The play-time limit as the server last stored it: a change is told.
  if (pLimit != nullptr) pLimit->Update(t_PlayTimeLimitRec::Read(pLast + 4), qvk::NGetLE32(pLast + 16), false);
  const uint8_t* pOwn = Expect(run, 33);
  if (pOwn == nullptr) return -1;
  ReadOwnChara(Record(pOwn), out);
  out.m_OwnActor.m_dwOffsetWord = qvk::NGetLE32(pMsg + 36);
  out.m_OwnActor.m_dwFloorId = out.m_FloorDesc.dwFloorId;
  while (const uint8_t* p = run.Next()) {
    const uint16_t ushId = t_ChunkDataHead::GetId(p);
    const ActorRecord r = Record(p);
    if (ushId == 33) {
      ReadOwnChara(r, out);
      out.m_OwnActor.m_dwFloorId = out.m_FloorDesc.dwFloorId;
    } else if (ushId >= 37 && ushId <= 42) {
      ReadActorInfoRecord(p, r.Size(), out.m_OwnActor);
    } else if (ushId == 196) {
      for (size_t i = 0; i < 5; ++i) out.m_adwPlayIn[i] = r.U32(4 + 4 * i);
    } else if (!ReadList(run, p, out)) {
      return -1;
    }
  }
  return run.IsDamaged() ? -1 : 1;
}

}  // namespace

int DecodeFloorConnectAnswer(const uint8_t* pMsg, size_t uSize, CMyCharaInfoCl& out, CPlayTimeLimit* pLimit) {
  try {
    return Decode(pMsg, uSize, out, pLimit);
  } catch (const CNInfinityLoopException&) {
    return -1;
  }
}
