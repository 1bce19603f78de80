/*
 * Loads battle actions from a chunk file into a map by action id. Init fills the name tables and
 * has to come before Load, because CActionReader turns animation and sound names into ids while it
 * reads. Each action block yields its parts, which LinkTriggers then ties together; Load collects
 * the actions in a local map, converts the flags of version 1 files and moves the result into
 * m_Actions. Find and FindPart look things up in what was loaded.
 */
#include "CBtlActDataTable.h"

#include "NameIdTables.h"

#include <Gam_CNFileSys.h>
#include <Sys_CChunkFile.h>
#include <Sys_ExLogFile.h>

#include <new>
#include <utility>

namespace {

// Action blocks and the part blocks inside them share this id and are told apart by depth. The
// value ids below overlap in the same way: 1 is the action's id in an action block and the part's
// index in a part block.
constexpr WORD kBlockId = 0;
constexpr int kNameUnits = 256;

// Value chunks of an action block.
constexpr WORD CHID_BTLACT_ID = 1;
constexpr WORD CHID_BTLACT_FLAG = 2;
// Value chunks of a part block.
constexpr WORD CHID_PART_INDEX = 1;
constexpr WORD CHID_PART_TYPE = 2;
constexpr WORD CHID_PART_FLAG = 3;
constexpr WORD CHID_PART_START_TRIG_INDEX = 4;
constexpr WORD CHID_PART_START_TRIG_TIME = 5;
constexpr WORD CHID_PART_END_TRIG_INDEX = 6;
constexpr WORD CHID_PART_END_TRIG_TIME = 7;
constexpr WORD CHID_PART_END_TIME = 8;
constexpr WORD CHID_PART_MOVE_FLAG = 9;
constexpr WORD CHID_PART_MOVE_MOVE = 10;
constexpr WORD CHID_PART_MOVE_ACCEL = 11;
constexpr WORD CHID_PART_MOVE_JUDGE = 12;
constexpr WORD CHID_PART_ANIM_FLAG = 13;
constexpr WORD CHID_PART_ANIM_ID = 14;
constexpr WORD CHID_PART_ANIM_NAME = 15;
constexpr WORD CHID_PART_EFFECT_FLAG = 16;
constexpr WORD CHID_PART_EFFECT_ID = 17;
constexpr WORD CHID_PART_EFFECT_RANGE = 18;
constexpr WORD CHID_PART_SOUND_FLAG = 19;
constexpr WORD CHID_PART_SOUND_ID = 20;
constexpr WORD CHID_PART_SOUND_NAME = 21;

// Stored sound ids are the file's value minus this.
constexpr int32_t kSoundIdBase = 6;

// Returns false whether or not there is a log, so that Load can return the call itself.
bool Refuse(const std::string& path, const char* pszWhy) {
  if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog())
    pLog->Printf("Battle action data %s refused: %s", path.c_str(), pszWhy);
  return false;
}

// An unknown name gives 0, which a caller cannot tell from a name stored with the id 0.
int32_t FindName(const std::map<std::string, int>& names, const std::string& name) {
  const auto found = names.find(name);
  return found == names.end() ? 0 : found->second;
}

// Moves the listed part-flag bits of a version 1 part into its type flags,
// bit i of the list becoming type flag 1 << i.
void MoveBits(uint32_t& dwPartFlag, uint32_t& dwTypeFlag, uint32_t dwFirstBit, int nCount) {
  // For a move part, whose list starts at 0x100, a part flag of 0x500 has the bits i = 0 and i = 2
  // set: the move flag gains 1 | 4 = 5 and the part flag becomes 0.
  for (int i = 0; i < nCount; ++i) {
    const uint32_t bit = dwFirstBit << i;
    if (dwPartFlag & bit) dwTypeFlag |= 1u << i;
    dwPartFlag &= ~bit;
  }
}

// Moves bits only for the part's own type; in a part of another type the same bits stay in dwFlag.
void ConvertVersion1Flags(t_BtlActPart& part) {
  if (part.iType == kBtlActPartMove) MoveBits(part.dwFlag, part.dwMoveFlag, 0x100, 10);
  if (part.iType == kBtlActPartAnim) MoveBits(part.dwFlag, part.dwAnimFlag, 0x1000000, 1);
  if (part.iType == kBtlActPartEffect) MoveBits(part.dwFlag, part.dwEffectFlag, 0x2000000, 2);
}

// Appends every part's index to the lists of its triggers, in ascending
// index; a trigger that names no part stops there.
void LinkTriggers(t_BtlActDef& action) {
  for (auto& [index, part] : action.Parts) {
    // Skips the root part that ReadAction adds, which is started by no other part.
    if (index == -1) continue;
    const auto start = action.Parts.find(part.iStartTrigIndex);
    // Leaves the whole loop, not just this part: if part 1 names a missing trigger, part 2 is not
    // linked either, while the links of part 0 stay.
    if (start == action.Parts.end()) return;
    start->second.StartList.push_back(index);
    // As an end trigger -1 means none, whereas as a start trigger it names the root part and puts
    // the part on the root's StartList.
    if (part.iEndTrigIndex == -1) continue;
    const auto end = action.Parts.find(part.iEndTrigIndex);
    if (end == action.Parts.end()) return;
    end->second.EndList.push_back(index);
  }
}

// Walks the chunks of one file; every step reports false on a reader error.
class CActionReader {
 public:
  // Keeps references, so the file and both name maps must outlive the reader; Load uses it as a
  // temporary within one expression.
  CActionReader(qvk::CChunkFile& file, const std::map<std::string, int>& animNames,
                const std::map<std::string, int>& soundNames)
      : m_File(file), m_AnimNames(animNames), m_SoundNames(soundNames) {}

  bool ReadRoot(std::map<int32_t, t_BtlActDef>& actions) {
    for (;;) {
      WORD id = 0;
      const int kind = m_File.Peek(&id);
      if (kind == qvk::NCHUNK_KIND_END) return true;
      // A close at this level has no block that it could belong to.
      if (kind == qvk::NCHUNK_KIND_CLOSE) return false;
      if (kind != qvk::NCHUNK_KIND_OPEN || id != kBlockId) {
        if (m_File.SkipChunk() < 0) return false;
        continue;
      }
      t_BtlActDef action;
      if (!ReadAction(action)) return false;
      // An action with the id 0 is dropped, and of two actions with the same id the first one read
      // stays.
      if (action.iId != 0) actions.emplace(action.iId, std::move(action));
    }
  }

 private:
  // Enters the block here, hands each chunk up to its close to readChunk
  // (kind, id) and leaves the block; false for a block that never closes.
  template <class ReadChunk>
  bool ReadBlock(ReadChunk readChunk) {
    // Peek leaves the chunk in place, so readChunk has to read, skip or enter the one it is told
    // of; otherwise the loop would meet the same chunk again.
    if (m_File.EnterChunk(kBlockId, nullptr) < 0) return false;
    for (;;) {
      WORD id = 0;
      const int kind = m_File.Peek(&id);
      if (kind == qvk::NCHUNK_KIND_END) return false;
      if (kind == qvk::NCHUNK_KIND_CLOSE) break;
      if (!readChunk(kind, id)) return false;
    }
    return m_File.LeaveChunk(kBlockId, nullptr) >= 0;
  }

  bool ReadAction(t_BtlActDef& action) {
    const bool read = ReadBlock([&](int kind, WORD id) {
      if (kind == qvk::NCHUNK_KIND_OPEN && id == kBlockId) {
        t_BtlActPart part;
        if (!ReadPart(part)) return false;
        // The index -1 is reserved for the root part added below. A part with it, or with a type
        // outside the range, is read to its end and then dropped; of two parts with one index the
        // first stays.
        if (part.iType >= kBtlActPartNone && part.iType <= kBtlActPartSound && part.iIndex != -1)
          action.Parts.emplace(part.iIndex, std::move(part));
        return true;
      }
      if (kind == qvk::NCHUNK_KIND_DATA && id == CHID_BTLACT_ID) return Int(id, action.iId);
      if (kind == qvk::NCHUNK_KIND_DATA && id == CHID_BTLACT_FLAG)
        return m_File.ReadDataDword(id, nullptr, &action.dwFlags, nullptr, nullptr) >= 0;
      return m_File.SkipChunk() >= 0;
    });
    if (!read) return false;
    // The root has to be in the map before the linking, since parts that start with the action
    // name -1 as their start trigger.
    t_BtlActPart& root = action.Parts[-1];
    root.iIndex = -1;
    root.iStartTrigIndex = -2;
    LinkTriggers(action);
    return true;
  }

  bool ReadPart(t_BtlActPart& part) {
    return ReadBlock([&](int kind, WORD id) {
      return kind == qvk::NCHUNK_KIND_DATA ? ReadPartValue(id, part) : m_File.SkipChunk() >= 0;
    });
  }

  bool ReadPartValue(WORD id, t_BtlActPart& part) {
    switch (id) {
      case CHID_PART_INDEX:
        return Int(id, part.iIndex);
      case CHID_PART_TYPE:
        return Int(id, part.iType);
      case CHID_PART_FLAG:
        return Unsigned(id, part.dwFlag);
      case CHID_PART_START_TRIG_INDEX:
        return Int(id, part.iStartTrigIndex);
      case CHID_PART_START_TRIG_TIME:
        return Int(id, part.iStartTrigTime);
      case CHID_PART_END_TRIG_INDEX:
        return Int(id, part.iEndTrigIndex);
      case CHID_PART_END_TRIG_TIME:
        return Int(id, part.iEndTrigTime);
      case CHID_PART_END_TIME:
        return Int(id, part.iEndTime);
      case CHID_PART_MOVE_FLAG:
        return Unsigned(id, part.dwMoveFlag);
      case CHID_PART_MOVE_MOVE:
        return Vec2(id, part.vMove);
      case CHID_PART_MOVE_ACCEL:
        return Vec2(id, part.vAccel);
      case CHID_PART_MOVE_JUDGE:
        return Vec2(id, part.vJudge);
      case CHID_PART_ANIM_FLAG:
        return Unsigned(id, part.dwAnimFlag);
      case CHID_PART_ANIM_ID:
        return Int(id, part.iAnimId);
      case CHID_PART_ANIM_NAME:
        // Writes the same field as the id chunk, so when a part has both, the later one in the
        // file counts.
        return Name(id, m_AnimNames, part.iAnimId);
      case CHID_PART_EFFECT_FLAG:
        return Unsigned(id, part.dwEffectFlag);
      case CHID_PART_EFFECT_ID:
        return Int(id, part.iEffectId);
      case CHID_PART_EFFECT_RANGE:
        return m_File.ReadDataFloat(id, nullptr, &part.fEffectRange, nullptr, nullptr) >= 0;
      case CHID_PART_SOUND_FLAG:
        return Unsigned(id, part.dwSoundFlag);
      case CHID_PART_SOUND_ID:
        if (!Int(id, part.iSoundId)) return false;
        // A stored 10 becomes 4, while 6 and anything below become 0. Ids found by name do not get
        // this subtraction.
        part.iSoundId = part.iSoundId > kSoundIdBase ? part.iSoundId - kSoundIdBase : 0;
        return true;
      case CHID_PART_SOUND_NAME:
        return Name(id, m_SoundNames, part.iSoundId);
      default:
        return m_File.SkipChunk() >= 0;
    }
  }

  bool Int(WORD id, int32_t& value) { return m_File.ReadDataInt(id, nullptr, &value, nullptr, nullptr) >= 0; }
  bool Unsigned(WORD id, uint32_t& value) {
    // Read as a signed value and cast, which keeps the bit pattern: a stored -1 becomes
    // 0xFFFFFFFF.
    int32_t stored = 0;
    if (!Int(id, stored)) return false;
    value = static_cast<uint32_t>(stored);
    return true;
  }
  bool Vec2(WORD id, qvk::CNVec2& value) {
    return m_File.ReadDataVec2(id, nullptr, &value, nullptr, nullptr) >= 0;
  }
  bool Name(WORD id, const std::map<std::string, int>& names, int32_t& value) {
    char name[kNameUnits] = {};
    if (m_File.ReadDataString(id, nullptr, name, kNameUnits, nullptr, nullptr) < 0) return false;
    value = FindName(names, name);
    return true;
  }

  qvk::CChunkFile& m_File;
  const std::map<std::string, int>& m_AnimNames;
  const std::map<std::string, int>& m_SoundNames;
};

}  // namespace

bool CBtlActDataTable::Init(const qvk::CNFileSys* pFileSys) {
  m_pFileSys = pFileSys;
  FillAnimIdMap(m_AnimNames);
  FillSeIdMap(m_SoundNames);
  return true;
}

bool CBtlActDataTable::Load(const char* pszPath, bool bFileSys, bool bKeepOld) {
  // Runs before any test, so without bKeepOld even a null path or a refused file leaves the table
  // empty.
  if (!bKeepOld) m_Actions.clear();
  if (pszPath == nullptr) return false;
  const std::string path = bFileSys && m_pFileSys ? m_pFileSys->GetFullPathString(pszPath) : pszPath;
  qvk::CChunkFile file;
  if (!file.Create(kBufferSize)) throw std::bad_alloc();
  const int opened = file.Open(path.c_str(), kMagic, nullptr);
  if (opened == qvk::NCHUNK_ERR_OPEN) return Refuse(path, "cannot be opened");
  if (opened != qvk::NCHUNK_OK) return Refuse(path, "no battle action chunk file");
  const uint32_t version = file.GetVersion();
  if (version != 1 && version != 2) return Refuse(path, "a version other than 1 or 2");
  // Filled apart from m_Actions, so a file that breaks off in the middle adds none of its actions.
  std::map<int32_t, t_BtlActDef> actions;
  if (!CActionReader(file, m_AnimNames, m_SoundNames).ReadRoot(actions))
    return Refuse(path, "chunks the reader refuses");
  for (auto& [id, action] : actions) {
    if (version == 1)
      for (auto& [index, part] : action.Parts) ConvertVersion1Flags(part);
    // Does not overwrite: with bKeepOld an action from an earlier load wins over one with the same
    // id in this file.
    m_Actions.emplace(id, std::move(action));
  }
  return true;
}

// Empties the name tables too, so a later Load finds no names, and gives the id 0 for them, until
// Init has run again.
void CBtlActDataTable::Release() {
  m_Actions.clear();
  m_AnimNames.clear();
  m_SoundNames.clear();
}

// The pointer stays good while the entry exists: a Load that keeps the old actions does not move
// it, but Release or a Load without bKeepOld destroys it.
const t_BtlActDef* CBtlActDataTable::Find(int32_t iId) const {
  const auto found = m_Actions.find(iId);
  return found == m_Actions.end() ? nullptr : &found->second;
}

// Accepts the result of Find directly, null included. The index -1 gives the root part, whose
// StartList holds the parts that start with the action.
const t_BtlActPart* CBtlActDataTable::FindPart(const t_BtlActDef* pAction, int32_t iIndex) {
  if (pAction == nullptr) return nullptr;
  const auto found = pAction->Parts.find(iIndex);
  return found == pAction->Parts.end() ? nullptr : &found->second;
}

int32_t CBtlActDataTable::AnimIdByName(const std::string& name) const {
  return FindName(m_AnimNames, name);
}

int32_t CBtlActDataTable::SoundIdByName(const std::string& name) const {
  return FindName(m_SoundNames, name);
}
