// The item definitions fetched on demand: windows require a definition id
// before they show an item, the pump asks the game server for the ids
// (message 237) and the answer (message 238) fills the cache. The first
// definition received for an id stands until the cache is cleared.
#pragma once

#include <cstddef>
#include <cstdint>

#include "TDefCache.h"
#include "t_ItemSrcParam.h"

class CUnknownRecordReport;

class CItemSrcParamCl : public TDefCache<t_ItemSrcParam> {
 public:
  static constexpr uint16_t kRequestType = 237;
  static constexpr uint16_t kAnswerType = 238;

  CItemSrcParamCl() : TDefCache(kRequestType) {}

  // Reads an answer message (type 238) of uSize bytes: records 62 make
  // definitions, the others fill the definitions of their ids.
  void Decode(const uint8_t* pMsg, size_t uSize);

 private:
  void ApplyRecord(uint16_t ushId, const uint8_t* pRecord, size_t uSize, CUnknownRecordReport& unknown);
};

// The answer of the item definition request, handed on by the receive
// dispatcher to the game context's cache (nothing without one).
void RecvGetItemSrcParamInfo(const uint8_t* pMsg, size_t uSize);
