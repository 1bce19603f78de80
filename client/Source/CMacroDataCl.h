// The own character's macros by number. The macro icons are those of icon
// group 16: number 0 is the base macro icon, number 2 a new macro's default.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "t_MacroData.h"

class CChunkRun;

constexpr uint32_t kMacroIconGroup = 16;
// The icon index of a new macro in the macro windows.
uint32_t MacroIconDefault();
// Whether the icon index is the base macro icon.
bool IsMacroIcon(uint32_t dwIconIndex);
// The badge drawn over a macro icon: none over the base macro icon.
uint32_t MacroIconOverlay(uint32_t dwIconIndex);

// The own character's macro of that number; null outside play.
const t_MacroData* FindMacroData(uint32_t dwNumber);

class CMacroDataCl {
 public:
  // Refills the map from a run of records 182 to 186 (the walk of
  // RecordRunWalk.h). Records 184 and 185 about another macro than the last
  // record 183, or about one not stored, end the call with false.
  static bool Decode(CChunkRun& run, const uint8_t* pFirst, CMacroDataCl& map, bool bWalkOn);
  // Clears the macro and makes it a new one of that number: the title from
  // message 8100 with the number, the base macro icon.
  static void InitNewMacro(t_MacroData& macro, uint32_t dwNumber);

  // Stores the macro (a copy) under the number and sends the macro save
  // request for it; the answer of the game context's UI request sender
  // (false without one).
  bool SaveMacro(uint32_t dwNumber, const t_MacroData& macro);
  // Stores a new macro of that number (InitNewMacro) and sends the macro
  // save request for it as a new one; as SaveMacro.
  bool CreateMacro(uint32_t dwNumber);

  // Deletes the macro held under the number, then stores the given one.
  void Put(uint32_t dwNumber, std::unique_ptr<t_MacroData> pMacro);
  const t_MacroData* Find(uint32_t dwNumber) const;
  void Clear() { m_Macros.clear(); }
  // Copies every macro of the other map.
  void OnFloorConstruct(const CMacroDataCl& other);
  size_t Count() const { return m_Macros.size(); }

 private:
  t_MacroData* FindMutable(uint32_t dwNumber);
  // Stores the macro and sends it with the new flag.
  bool StoreAndSend(uint32_t dwNumber, const t_MacroData& macro, bool bNew);

  std::map<uint32_t, std::unique_ptr<t_MacroData>> m_Macros;
};
