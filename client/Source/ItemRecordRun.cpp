/*
 * Gathers the parts of an item from consecutive records and hands them to the callback when the
 * end record comes. Each record's id is turned into a role, which picks both the least size and
 * the part it fills.
 */
#include "ItemRecordRun.h"

#include "CChunkRun.h"
#include "RecordFields.h"
#include "t_ChunkDataHead.h"

namespace {

int RoleOf(const t_ItemRunTable& table, uint16_t ushId) {
  for (int role = 0; role < t_ItemRunTable::kRoles; ++role)
    if (table.m_aushId[role] == ushId) return role;
  return -1;
}

}  // namespace

bool ReadItemRecordRun(const uint8_t* pMsg, size_t uSize, size_t uFirst, const t_ItemRunTable& table,
                       const char* pszSource, int nLine, const ItemRunFunc& onItem) {
  CChunkRun run(pMsg, uSize, uFirst, pszSource, nLine);
  t_ItemRunParts parts;
  while (const uint8_t* r = run.Next()) {
    const int role = RoleOf(table, t_ChunkDataHead::GetId(r));
    const size_t size = t_ChunkDataHead::GetSize(r);
    // Tested before any field is read, so the cases below can rely on the size the table promises.
    if (role < 0 || size < table.m_auMinSize[role]) return false;
    switch (role) {
      case t_ItemRunTable::kBegin:
        parts.m_Name.reset();
        parts.m_Attribute.reset();
        break;
      case t_ItemRunTable::kName:
        parts.m_Name = recfield::Text(r, size, 8);
        break;
      case t_ItemRunTable::kAttribute:
        parts.m_Attribute = recfield::Text(r, size, 8);
        break;
      case t_ItemRunTable::kValues:
        // Only the pointer is kept, not the bytes, so it is good no longer than the record itself.
        parts.m_pValues = r;
        break;
      case t_ItemRunTable::kExtra:
        parts.m_pExtra = r;
        break;
      default:
        if (parts.m_pValues == nullptr) return false;
        onItem(parts);
        // Cleared so that a second end record without new values fails instead of handing on the
        // same values again.
        parts.m_pValues = nullptr;
        break;
    }
  }
  // Next() ending the loop does not by itself tell a complete run from a damaged one.
  return !run.IsDamaged();
}
