// Names of up to 31 characters inside server messages travel as checked name
// records: u16 check key, u16 length in characters, then the UTF-16 text in
// the engine's protected-text form keyed by the check key.
#pragma once

#include <cstdint>

// Decodes nCount protected characters from pSrc into pDst (room for
// nCapacity characters, always terminated; at most nCapacity - 1 are
// decoded); the decoded text's length.
int CopyWStrBounded(char16_t* pDst, int nCapacity, const uint8_t* pSrc, int nCount, uint16_t ushKey);
// Reads the name record at pRecord (4 + 62 bytes readable) into pDst: the
// name's length, or -1 with pDst emptied when pDst has room for fewer than 32
// characters, the record's length is 32 or more, or the decoded name fails
// the record's key or length. A null pDst or a capacity below 1 writes
// nothing.
int ReadCheckedName(const uint8_t* pRecord, char16_t* pDst, int nCapacity);
