// Fuzz target: participant records 89 of a battle start, one after another
// from the input (each cut to the record's size, the last one padded with
// zeros), read into a creation record and displayed equipment, then the
// actors made from them stepped for a few frames.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Battle/CBtlActorManagerCl.h"
#include "Battle/t_BtlActorCreateInfo.h"
#include "CDispEquipCl.h"
#include "Sys_CustomAssert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  uint8_t record[kBtlMemberRecordSize];
  CBtlActorManagerCl actors;
  for (size_t at = 0; at < size; at += kBtlMemberRecordSize) {
    std::memset(record, 0, sizeof record);
    std::memcpy(record, data + at, std::min(sizeof record, size - at));
    t_BtlActorCreateInfo info;
    ReadBtlMemberRecord(record, info, nullptr);
    CDispEquipCl equip;
    ReadBtlMemberEquip(record, equip);
    actors.Create(info);
  }
  for (int frame = 0; frame < 3; ++frame) actors.Update();
  return 0;
}
