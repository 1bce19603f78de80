/*
 * Turns the records of a title answer into definitions, each read into a new t_CharaTitle and
 * handed to the base class's cache through Store.
 */
#include "CCharaTitleDataCl.h"

#include "CChunkRun.h"
#include "RecordFields.h"
#include "t_ChunkDataHead.h"

#include <new>

using namespace recfield;

namespace {

constexpr uint16_t kTitleRecord = 225;
constexpr size_t kTitleSize = 28;

}  // namespace

void CCharaTitleDataCl::Decode(const uint8_t* pMsg, size_t uSize) {
  if (!AnswerHasRecords(pMsg, uSize)) return;
  CChunkRun run(pMsg, uSize, kAnswerRunStart, "CCharaTitleDataCl", 200);
  while (const uint8_t* r = run.Next()) {
    const size_t uRecord = t_ChunkDataHead::GetSize(r);
    if (t_ChunkDataHead::GetId(r) != kTitleRecord || uRecord < kTitleSize || Find(U32(r, 4)) != nullptr) continue;
    std::unique_ptr<t_CharaTitle> pTitle(new (std::nothrow) t_CharaTitle);
    if (pTitle == nullptr) continue;
    pTitle->m_dwId = U32(r, 4);
    pTitle->m_dwValueA = U32(r, 8);
    pTitle->m_dwValueB = U32(r, 12);
    const size_t uName = U32(r, 16);
    const size_t uText1 = U32(r, 20);
    pTitle->m_Name = TextN(r, uRecord, kTitleSize, uName);
    // Lengths count 16-bit units, so offsets double them: a name of 5 units puts this text at byte
    // 28 + 10 = 38.
    pTitle->m_Text1 = TextN(r, uRecord, kTitleSize + 2 * uName, uText1);
    pTitle->m_Text2 = Text(r, uRecord, kTitleSize + 2 * (uName + uText1));
    // Copied out first, because reading the id through pTitle in the call that moves it could meet
    // an emptied pointer.
    const uint32_t dwId = pTitle->m_dwId;
    Store(dwId, std::move(pTitle));
  }
}
