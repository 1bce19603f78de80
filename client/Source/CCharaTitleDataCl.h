// The title definitions fetched on demand (request 239, answer 240), kept
// from the first answer for an id until play ends.
#pragma once

#include <cstddef>
#include <cstdint>

#include "TDefCache.h"
#include "t_CharaTitle.h"

class CCharaTitleDataCl : public TDefCache<t_CharaTitle> {
 public:
  static constexpr uint16_t kRequestType = 239;
  static constexpr uint16_t kAnswerType = 240;

  CCharaTitleDataCl() : TDefCache(kRequestType) {}

  // Reads an answer message (type 240) of uSize bytes: a definition from
  // every record 225 of an id not cached yet.
  void Decode(const uint8_t* pMsg, size_t uSize);
};
