// The three key mappers of the game (system, play and window keys) with
// their default keys, and the key classes that tell which keys typing into
// a text field takes from them.
#pragma once

#include <Dx8_CNKeyMapper.h>

#include <cstdint>

namespace qvk {
class CNKeyMapManager;
class CNKeyMapperManager;
}  // namespace qvk

enum EKeyMapperId : uint32_t { kKeyMapperSystem = 1, kKeyMapperPlay = 2, kKeyMapperWindow = 3 };

// Class bits of a key: 2 for every key but the left mouse button, 1 for
// keys that typing into a text field uses.
uint32_t KeyClassPlay(uint16_t wKey, uint16_t wFlags);
// As KeyClassPlay, but Backspace, Enter and Delete are no text keys.
uint32_t KeyClassWindow(uint16_t wKey, uint16_t wFlags);
// The default table of a mapper id (ends with action -1); null for others.
const qvk::NKeyMapDef* GetDefaultKeyTable(uint32_t dwMapperId);
// Creates mappers 1, 2 and 3 on the key map manager and registers them;
// nothing without a key map manager.
void CreateKeyMappers(qvk::CNKeyMapperManager& mappers, qvk::CNKeyMapManager* pKeyMapMan);
