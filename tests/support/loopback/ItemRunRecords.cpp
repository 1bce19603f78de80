/*
 * Appends the records of item runs and of UI command answers to a caller's byte vector, with
 * little-endian values at fixed offsets. A run starts with PutItemRunHead, and PutRunItem then
 * adds three or four records per item, tied together by the item's 16-byte key. The command
 * records are gathered in a vector of their own, which CommandAnswer wraps into a whole message.
 */
#include "loopback/ItemRunRecords.h"

#include "loopback/LoopbackMasterServer.h"
#include "loopback/RecordAppend.h"

#include <Net_LeBytes.h>

using qvk::NGetLE32;
using qvk::NPutLE16;
using qvk::NPutLE32;

namespace loopback {

namespace {

// The command answer's fixed part takes 36 bytes, and the records follow directly behind it.
constexpr size_t kCommandRecordsAt = 36;

}  // namespace

void PutItemKey(uint8_t* p, const uint32_t (&key)[4]) {
  for (int i = 0; i < 4; ++i) NPutLE32(p + 4 * i, key[i]);
}

void PutItemValues(std::vector<uint8_t>& out, const ItemAnswers::t_Item& item, bool bWithKey, uint16_t ushId) {
  uint8_t* r = AppendRecord(out, ushId, 84);
  if (bWithKey) PutItemKey(r + 4, item.m_adwKey);
  NPutLE32(r + 20, item.m_dwSrcId);
  NPutLE32(r + 24, item.m_dwFlags);
  NPutLE32(r + 28, item.m_dwKind);
  NPutLE32(r + 32, item.m_dwType);
  NPutLE32(r + 36, item.m_dwSlot);
  NPutLE16(r + 40, static_cast<uint16_t>(item.m_shCount));
  // The most that one place holds: flags with the kStacks bit set give 99, others 1.
  NPutLE16(r + 42, (item.m_dwFlags & kStacks) != 0 ? 99 : 1);
  NPutLE16(r + 44, static_cast<uint16_t>(item.m_shIconNumber));
  NPutLE32(r + 52, item.m_dwIconGroup);
  NPutLE32(r + 56, item.m_dwPrice);
  // Half the price, rounded down: 25 gives 12.
  NPutLE32(r + 60, item.m_dwPrice / 2);
}

void PutRunItem(std::vector<uint8_t>& out, const ItemAnswers::t_Item& item, uint32_t dwDest, uint32_t dwPlace) {
  uint8_t* r = AppendRecord(out, 55, 44);
  NPutLE32(r + 4, dwDest);
  NPutLE32(r + 8, dwPlace);
  PutItemKey(r + 28, item.m_adwKey);
  PutItemValues(out, item, true);
  const std::u16string text = u"NAME:" + item.m_Name;
  // r is fetched anew, since the appends in PutItemValues can move the bytes. The size counts one
  // unit more than the text: a name of 4 units makes 9 with the prefix, so 28 + 2 * 10 = 48 bytes.
  r = AppendRecord(out, 57, 28 + 2 * (text.size() + 1));
  PutItemKey(r + 4, item.m_adwKey);
  for (size_t i = 0; i < text.size(); ++i) NPutLE16(r + 28 + 2 * i, text[i]);
  if (item.m_dwCircle == 0) return;
  r = AppendRecord(out, 58, 28);
  PutItemKey(r + 4, item.m_adwKey);
  NPutLE32(r + 24, item.m_dwCircle);
}

void PutItemRunHead(std::vector<uint8_t>& out, int32_t nLimit, uint32_t dwSide) {
  uint8_t* r = AppendRecord(out, 54, 16);
  NPutLE32(r + 4, dwSide);
  NPutLE32(r + 12, static_cast<uint32_t>(nLimit));
}

bool IsItemKey(const uint8_t* p, const uint32_t (&key)[4]) {
  for (int i = 0; i < 4; ++i)
    if (NGetLE32(p + 4 * i) != key[i]) return false;
  return true;
}

void PutItemPut(std::vector<uint8_t>& out, uint32_t dwContainer, uint32_t dwIndex, const uint32_t (&key)[4]) {
  uint8_t* r = AppendRecord(out, 77, 44);
  NPutLE32(r + 4, dwContainer);
  NPutLE32(r + 8, dwIndex);
  PutItemKey(r + 28, key);
}

void PutItemRemove(std::vector<uint8_t>& out, uint32_t dwContainer, const uint32_t (&key)[4]) {
  uint8_t* r = AppendRecord(out, 76, 28);
  NPutLE32(r + 4, dwContainer);
  PutItemKey(r + 12, key);
}

void PutMoney(std::vector<uint8_t>& out, uint32_t dwContainer, uint32_t dwAmount) {
  uint8_t* r = AppendRecord(out, 80, 12);
  NPutLE32(r + 4, dwContainer);
  NPutLE32(r + 8, dwAmount);
}

std::vector<uint8_t> CommandAnswer(const std::vector<uint8_t>& request, uint32_t dwMsgNo,
                                   const std::vector<uint8_t>& records, bool bRefused) {
  // The request must hold at least 16 bytes, as its number is read at 12.
  std::vector<uint8_t> answer = GameAnswer(103, kCommandRecordsAt, dwMsgNo);
  NPutLE32(&answer[12], NGetLE32(request.data() + 12));
  if (bRefused) NPutLE16(&answer[20], 1);
  // The records are appended for a refusal too, so a refusing caller has to pass none.
  answer.insert(answer.end(), records.begin(), records.end());
  // The end record goes in before the size is written, so that the size counts it: without records
  // 36 + 4 = 40.
  AppendRecord(answer, 0, 4);
  NPutLE16(&answer[3], static_cast<uint16_t>(answer.size()));
  return answer;
}

}  // namespace loopback
