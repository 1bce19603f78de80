// The create request (55) of a made character: the 156 bytes with the
// SHA-1 digest of everything after the digest, built from the make record.
#pragma once

#include <cstdint>

struct t_CharaMakeParam;

constexpr uint16_t kCharaCreateReqSize = 156;

// SHA-1 of bytes 32 to 155 of the request into bytes 12 to 31.
void CalcParamDigest(uint8_t (&msg)[kCharaCreateReqSize]);
// The whole request; the record's name is read with its check (a failing
// record sends an empty name).
void BuildCharaCreateRequest(const t_CharaMakeParam& param, uint8_t (&msg)[kCharaCreateReqSize]);
