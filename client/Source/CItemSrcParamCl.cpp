/*
 * Turns the records of an answer message into cached item definitions. The walk hands the records
 * over in message order: a 62 creates a definition, and the filling records look one up by id and
 * set one piece of it, so they take effect only once the 62 of their id is stored. A filling
 * record that is too short or whose id is not cached is dropped, and the walk goes on.
 */
#include "CItemSrcParamCl.h"

#include "CChunkRun.h"
#include "CGameContextCl.h"
#include "GetItemListFromChunkCl.h"
#include "RecordFields.h"
#include "UnknownRecordReport.h"
#include "t_ChunkDataHead.h"

#include <new>

using namespace recfield;

void CItemSrcParamCl::Decode(const uint8_t* pMsg, size_t uSize) {
  if (!AnswerHasRecords(pMsg, uSize)) return;
  CChunkRun run(pMsg, uSize, kAnswerRunStart, "CItemSrcParamCl", 316);
  CUnknownRecordReport unknown(u"___ RecvGetItemSrcParamInfo: 不明なチャンクIDがきた: %d\n");
  while (const uint8_t* pRecord = run.Next())
    ApplyRecord(t_ChunkDataHead::GetId(pRecord), pRecord, t_ChunkDataHead::GetSize(pRecord), unknown);
}

void CItemSrcParamCl::ApplyRecord(uint16_t ushId, const uint8_t* r, size_t uSize, CUnknownRecordReport& unknown) {
  switch (ushId) {
    case 62: {
      // The size is tested first, so the id is not read from a short record.
      if (uSize < t_ItemSrcParam::kRecordSize || Find(U32(r, 4)) != nullptr) return;
      std::unique_ptr<t_ItemSrcParam> pParam(new (std::nothrow) t_ItemSrcParam);
      if (pParam == nullptr) return;
      pParam->FillFrom62(r, uSize);
      // Read before the call, because inside one argument list the pointer could be moved from
      // before its id is read.
      const uint32_t dwId = pParam->m_dwSrcId;
      Store(dwId, std::move(pParam));
      return;
    }
    case 56:
    case 57:
    case 63:
    case 64:
    case 65:
    case 66: {
      // Record 64 holds three values after its id: 8 + 3 * 4 = 20 bytes. The text records need the
      // 28 bytes before their text.
      const size_t uNeed = ushId == 56 ? kItemRecordSize : ushId == 64 ? 20 : 28;
      if (uSize < uNeed) return;
      t_ItemSrcParam* pParam = FindMutable(U32(r, ushId == 64 ? 4 : 20));
      if (pParam == nullptr) return;
      t_ItemSrcParam& param = *pParam;
      switch (ushId) {
        case 56:
          param.m_BaseItem.SetBase(ItemBaseFromRecord(r));
          ApplyItemGradeAndValueG(param.m_BaseItem, r);
          break;
        case 57:
          param.m_BaseItem.ParseText(Text(r, uSize, 28).c_str());
          break;
        case 63:
          param.m_Text1 = Text(r, uSize, 28);
          break;
        case 64:
          param.m_Entries.push_back({{U32(r, 8), U32(r, 12), U32(r, 16)}});
          break;
        case 65:
          param.m_Text3 = Text(r, uSize, 28);
          break;
        // Just 66 gets here, as the outer case list admits no other id.
        default:
          param.m_Text2 = Text(r, uSize, 28);
          break;
      }
      return;
    }
    case 60:
      return;
    default:
      unknown.Report(ushId);
      return;
  }
}

void RecvGetItemSrcParamInfo(const uint8_t* pMsg, size_t uSize) {
  CGameContextCl* pContext = GetGameContext();
  if (pContext != nullptr && pContext->m_pItemSrcParam != nullptr) pContext->m_pItemSrcParam->Decode(pMsg, uSize);
}
