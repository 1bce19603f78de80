// CRC-32 (reflected, polynomial 0xEDB88320) starting at 0 and without the
// final inversion: the name hash that keys the engine's caches, and the same
// over a buffer.
#pragma once

#include <cstddef>
#include <cstdint>

// The CRC of a NUL-terminated 8-bit string; 0 for an empty or null one. At
// most 100,000 characters are hashed.
uint32_t CalcCRCHashVal(const char* pszName);
// The CRC of size bytes; 0 for none.
uint32_t CalcCRCDataVal(const void* data, uint32_t size);

namespace qvk {

// The 256-entry CRC table.
const uint32_t* NGetCRCTable();
// The table-driven update of value by the bytes, without any inversion.
uint32_t NUpdateCRC(uint32_t value, const void* data, size_t size);
// Uses the processor's carry-less multiplication where it has it (the
// default), or the table alone; true when the instructions are in use. Both
// give the same values.
bool NCrcUseInstructions(bool use);

}  // namespace qvk
