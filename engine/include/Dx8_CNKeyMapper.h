// Key maps: numbered game actions, each bound to up to three keys with a
// modifier combination. Per step the mapper works out for every key map
// whether it is down, pressed, released, double-clicked or repeating, and
// settles bindings that share a key. Bindings are saved as key texts.
#pragma once

#include "Dx8_CNKeyMapManager.h"

#include <cstdint>
#include <vector>

namespace qvk {

class CIniFile;

// Key-map options.
constexpr uint32_t NKEYMAP_OPT_DBLCLK = 1;
constexpr uint32_t NKEYMAP_OPT_REPEAT = 2;
constexpr uint32_t NKEYMAP_OPT_NOSEARCH = 4;  // left out of FindKeyMaps

// Indexes of the five state and output bytes (0x80 when set).
enum NKeyMapStateIndex { NKMS_DOWN, NKMS_PRESSED, NKMS_RELEASED, NKMS_DBLCLK, NKMS_REPEAT, NKMS_MAX };

// One binding of a key map.
struct NKeyMapSlot {
  uint16_t m_wKey;    // 0: unassigned
  uint16_t m_wFlags;  // NKEYMOD_*
  uint32_t m_dwDblClkTime;
  uint32_t m_dwRepeatTime;
  uint8_t m_byDblClkPhase;  // 0 idle, 1 first press, 2 first release, 3 second press
  uint8_t m_byRepeatPhase;  // 0 idle, 1 waiting for the delay, 2 repeating
  uint8_t m_byState;
  int32_t m_nX;
  int32_t m_nY;
  uint8_t m_byOutput[NKMS_MAX];
  uint32_t m_dwMask;
  uint16_t m_wDefKey;
  uint16_t m_wDefFlags;
};
static_assert(sizeof(NKeyMapSlot) == 40);

struct NKeyMapEntry {
  uint8_t m_byState[NKMS_MAX];
  uint32_t m_dwOption;    // NKEYMAP_OPT_*
  const char* m_pszName;  // the INI key; null: never saved or loaded
  NKeyMapSlot m_Slot[3];
};

// A default binding; a table ends with an id of -1. Records sharing an id
// fill that key map's slots in order.
struct NKeyMapDef {
  int32_t m_nKeyMapID;
  uint16_t m_wKey;
  uint16_t m_wFlags;
  uint32_t m_dwOption;
  const char* m_pszName;
};

// The group mask of a binding.
typedef uint32_t (*NKeyMaskFunc)(uint16_t wKey, uint16_t wFlags);

// A binding found by FindKeyMaps.
struct NKeyMapRef {
  uint16_t m_wKeyMapID;
  int32_t m_nSlot;
};

class CNKeyMapper {
 public:
  static constexpr int kSlotMax = 3;

  CNKeyMapper() = default;
  CNKeyMapper(const CNKeyMapper&) = delete;
  CNKeyMapper& operator=(const CNKeyMapper&) = delete;
  virtual ~CNKeyMapper();

  // Builds the key maps from the default table and registers their bindings.
  void Create(CNKeyMapManager* pKeyMapMan, const NKeyMapDef* pDefKeyMapData, NKeyMaskFunc pMaskFunc);
  // One step: slots whose group meets the update mask are reset.
  virtual void Update(uint32_t dwUpdateMask, uint32_t dwNow, const uint8_t* pbyKeys,
                      const uint8_t* pbyTrigger, const uint8_t* pbyRelease, const uint32_t* pdwDownTime,
                      const uint32_t* pdwPressTime);

  // The key-state manager the mapper reads (null before Create).
  CNKeyMapManager* GetKeyMapManager() const { return m_pKeyMapMan; }
  uint32_t GetKeyMapIDMax() const { return static_cast<uint32_t>(m_Entries.size()); }
  // The state bytes of a key map (all zero for a bad id).
  const uint8_t* GetKeyMapState(uint16_t wKeyMapID) const;
  // The key map, or null for a bad id.
  const NKeyMapEntry* GetKeyMapEntry(uint16_t wKeyMapID) const;
  // Game code consumed the action.
  void ClearKeyMapState(uint16_t wKeyMapID);

  void SetKey(uint16_t wKeyMapID, int32_t idx, uint16_t wKey, uint16_t wFlags);
  void ResetKeyToDefault(uint16_t wKeyMapID, int32_t idx);
  void ResetAllKeys();
  // Resets the slots whose group meets the mask.
  void ResetByMask(uint32_t dwMask);
  // The bindings of the key with the modifier set, listed when asked.
  int32_t FindKeyMaps(uint16_t wKey, uint16_t wFlags, std::vector<NKeyMapRef>* pList) const;

  void LoadFromIni(const CIniFile& ini, const char* pszSection);
  void SaveToIni(const CIniFile& ini, const char* pszSection) const;

 private:
  bool IsValidID(uint16_t wKeyMapID) const;
  bool Applies(const NKeyMapSlot& slot, uint16_t wMods) const;
  uint32_t MaskOf(uint16_t wKey, uint16_t wFlags) const;
  // Withdraws the slot's binding and takes the new one (timing stays).
  void Rebind(NKeyMapSlot& slot, uint16_t wKey, uint16_t wFlags);
  void UpdateDblClk(NKeyMapSlot& slot, uint32_t dwNow, int32_t nX, int32_t nY) const;
  void UpdateRepeat(NKeyMapSlot& slot, uint32_t dwNow, const uint8_t* pbyKeys) const;
  static void ResetSlot(NKeyMapSlot& slot);

  std::vector<NKeyMapEntry> m_Entries;
  NKeyMaskFunc m_pMaskFunc = nullptr;
  CNKeyMapManager* m_pKeyMapMan = nullptr;
};

// "SHIFT+", "CTRL+", "ALT+" as the flags ask, then the key's name; "NONE"
// for key 0. Cut to the buffer.
void NKeyComboToText(char* pszText, int32_t cchTextMax, uint16_t wKey, uint16_t wFlags);
// The key and modifier flags of a key text; key 0 and flags 0 when a part
// names no key.
void NParseKeyCombo(const char* pszText, uint16_t* pwKey, uint16_t* pwFlags);

}  // namespace qvk
