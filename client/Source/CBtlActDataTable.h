// The battle action data, read once at start-up from a chunk file
// (magic "BADT", version 1 or 2) and shared by the battle actions of every
// battle actor: for each battle action id its parts (move, animation,
// effect, sound) and which part's end starts or ends which. Motions and
// sound effects may be given by name, looked up in the animation and
// sound-effect name tables.
#pragma once

#include "BtlActData.h"

#include <cstdint>
#include <map>
#include <string>

namespace qvk {
class CNFileSys;
}

class CBtlActDataTable {
 public:
  static constexpr uint32_t kMagic = 0x42414454;
  // The reader's buffer; a larger file is refused.
  static constexpr uint32_t kBufferSize = 2 * 1024 * 1024;

  // Keeps the file system (for full paths) and fills both name maps; true.
  bool Init(const qvk::CNFileSys* pFileSys);
  // Reads a file (its full path from the file system when bFileSys) and
  // adds its actions; without bKeepOld every action is freed first. False,
  // with a log line, for a file that cannot be read, another magic, a
  // version other than 1 or 2 or chunks the reader refuses; the actions read
  // from that file are then dropped. Throws std::bad_alloc when the reader's
  // buffer cannot be made.
  bool Load(const char* pszPath, bool bFileSys, bool bKeepOld);
  // Frees every action and both name maps.
  void Release();

  // Null for an id the table does not hold.
  const t_BtlActDef* Find(int32_t iId) const;
  // Null for an index the action does not hold; -1 gives the root.
  static const t_BtlActPart* FindPart(const t_BtlActDef* pAction, int32_t iIndex);
  // 0 for a name not in the table.
  int32_t AnimIdByName(const std::string& name) const;
  int32_t SoundIdByName(const std::string& name) const;

  size_t GetActionNum() const { return m_Actions.size(); }

 private:
  std::map<int32_t, t_BtlActDef> m_Actions;
  std::map<std::string, int> m_AnimNames;
  std::map<std::string, int> m_SoundNames;
  const qvk::CNFileSys* m_pFileSys = nullptr;
};

using CBattleActionTable = CBtlActDataTable;
