// The character state message (type 178): the server's running report of
// what happens to one character, a run of records each applied to the
// character's battle actor in the own battle or its field actor; records
// about the own character act only when the message is about it. A message
// whose run passes its end, or whose record is shorter than its fields, is
// dropped with a log line before anything is applied.
#pragma once

#include <cstddef>
#include <cstdint>

// The whole message, header included.
void RecvOwnCharaData(const uint8_t* pMsg, size_t uSize);
