// Byte-level helpers of the engine's text-file readers (CSV tables, the XML
// reader, chunk files).
#pragma once

#include "Sys_CNFile.h"

#include <string>
#include <vector>

namespace qvk {

// Reads the bytes of an open file of dwFileSize bytes from dwOffset to its
// end. A failed seek is reported by the assertion "0"; a failed or short read
// gives false too.
bool NReadFileFrom(CNFile& file, DWORD dwOffset, DWORD dwFileSize, std::vector<BYTE>& bytes);
// UTF-16 text from its bytes, little-endian or, with bBigEndian, swapped in
// pairs; an odd last byte is dropped.
std::u16string NUtf16FromBytes(const std::vector<BYTE>& bytes, bool bBigEndian);

}  // namespace qvk
