/*
 * Keeps the own character's items in m_Items and turns requests about them into record runs.
 * Answer checks the length each type needs, then Definitions only reads the list, while Move and
 * Use change it and report the change in a command answer. Whether an item is carried or worn
 * rests on m_dwWornAt alone, which the item run, the carried index and the displayed equipment all
 * read. An empty answer from a handler means the request was refused and nothing changed.
 */
#include "loopback/ItemAnswers.h"

#include "SampleItemLooks.h"
#include "loopback/LoopbackMasterServer.h"
#include "loopback/ItemRunRecords.h"
#include "loopback/RecordAppend.h"

#include <Net_LeBytes.h>

#include <algorithm>
#include <cstring>

using qvk::NGetLE32;
using qvk::NPutLE16;
using qvk::NPutLE32;
using qvk::NPutLE64;

namespace loopback {

namespace {

constexpr size_t kDisplayedRunAt = 44;

// Appends a text record with dwId at uIdAt and the text at uAt; the size includes one unit for the
// terminator, so 4 units at 28 ask for 38 bytes.
void PutText(std::vector<uint8_t>& out, uint16_t ushId, size_t uAt, const std::u16string& text, uint32_t dwId,
             size_t uIdAt) {
  uint8_t* r = AppendRecord(out, ushId, uAt + 2 * (text.size() + 1));
  NPutLE32(r + uIdAt, dwId);
  for (size_t i = 0; i < text.size(); ++i) NPutLE16(r + uAt + 2 * i, text[i]);
}

// Ends a message's record run and puts its length in the head.
void Finish(std::vector<uint8_t>& answer) {
  // The end record goes in first, so that both length fields count it; a record appended
  // afterwards would lie outside the stated length.
  AppendRecord(answer, 0, 4);
  NPutLE16(&answer[3], static_cast<uint16_t>(answer.size()));
  NPutLE32(&answer[12], static_cast<uint32_t>(answer.size()));
}

}  // namespace

ItemAnswers::ItemAnswers() {
  // The values follow the field order of t_Item, and the fields left out at the end keep their
  // default of 0: carried, no look part, no circle.
  m_Items = {
      {{0x1001, 1, 1, 1}, 60001, 0, 1, 4, 1, 1, 2, 0, 300, u"てつのつるぎ", u"よく切れる鉄の剣。"},
      {{0x1002, 1, 1, 1}, 60002, 0, 2, 4, 2, 1, 3, 0, 200, u"たびびとのローブ", u"旅人の丈夫な上着。"},
      {{0x1003, 1, 1, 1}, 60003, kStacks, 8, 0, 0, 5, 8, 0, 20, u"やくそう", u"HPを少し回復する。"},
      {{0x1004, 1, 1, 1}, 60004, kStacks, 0x10, 0, 0, 3, 16, 0, 10, u"てっこうせき", u"鍛冶の材料。"},
      // A blank membership card: its information founds a circle.
      {{0x1005, 1, 1, 1}, 40001, 0, 0x1000, 0, 0, 1, 16, 1, 0, u"サークル会員証", u"サークルを設立できる。"},
  };
  // The look parts are set by position, so the sword and the robe must stay the first two entries.
  m_Items[0].m_dwLookPart = zorvtest::kSampleSwordPart;
  m_Items[1].m_dwLookPart = zorvtest::kSampleRobeDress;
}

ItemAnswers::t_Shown ItemAnswers::ShownAs(const t_Item& item) {
  return item.m_dwKind == 1 ? t_Shown{1, 2} : t_Shown{3, 1};
}

bool ItemAnswers::IsItemRequest(uint16_t ushType) {
  return ushType == 84 || ushType == 85 || ushType == 86 || ushType == 237;
}

// The pointer leads into m_Items and is invalid once an item is added or erased.
ItemAnswers::t_Item* ItemAnswers::Find(const uint8_t* pKey) {
  for (t_Item& item : m_Items)
    if (IsItemKey(pKey, item.m_adwKey)) return &item;
  return nullptr;
}

int32_t ItemAnswers::CarriedIndex(const t_Item& item) const {
  if (item.m_dwWornAt != 0) return -1;
  // Counts the carried items ahead of this one: with the sword worn, the potions in third place
  // have index 1. The match is by address, so the item must be an element of m_Items; a copy gives
  // -1.
  int32_t n = 0;
  for (const t_Item& other : m_Items) {
    if (&other == &item) return n;
    if (other.m_dwWornAt == 0) ++n;
  }
  return -1;
}

std::vector<std::vector<uint8_t>> ItemAnswers::Answer(const std::vector<uint8_t>& request, uint32_t dwMsgNo) {
  // 32 bytes reach past the count at 28, which also keeps the subtraction in Definitions from
  // wrapping.
  if (request.size() < 32) return {};
  const uint16_t ushType = qvk::NGetLE16(request.data() + 1);
  std::vector<uint8_t> answer;
  if (ushType == 237) answer = Definitions(request, dwMsgNo);
  if (ushType == 84 && request.size() >= 64) {
    answer = Move(request, dwMsgNo);
    // The displayed equipment is built after Move has updated m_dwWornAt, so it shows the new
    // state.
    if (!answer.empty()) return {answer, DisplayedEquipment()};
  }
  if ((ushType == 85 && request.size() >= 64) || (ushType == 86 && request.size() >= 56))
    answer = Use(request, dwMsgNo, ushType == 86);
  if (answer.empty()) return {};
  return {answer};
}

std::vector<uint8_t> ItemAnswers::Definitions(const std::vector<uint8_t>& request, uint32_t dwMsgNo) const {
  // The count asked is limited to the ids really present: a request of 40 bytes asking for 10
  // yields (40 - 32) / 4 = 2.
  const uint32_t n = std::min<uint32_t>(NGetLE32(request.data() + 28), static_cast<uint32_t>((request.size() - 32) / 4));
  std::vector<uint8_t> run;
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t dwId = NGetLE32(request.data() + 32 + 4 * i);
    const auto it = std::find_if(m_Items.begin(), m_Items.end(), [&](const t_Item& item) { return item.m_dwSrcId == dwId; });
    // Unknown ids are skipped; only when none is known does the request go unanswered.
    if (it == m_Items.end()) continue;
    // Values: attack (weapons) or defence (armour) in the first two; every
    // job from level 1; one refine slot on equipment.
    uint8_t* r = AppendRecord(run, 62, 36 + 4 * 5);
    NPutLE32(r + 4, dwId);
    const bool bEquip = it->m_dwType == 4;
    NPutLE16(r + 8, bEquip ? 12 : 0);
    NPutLE16(r + 10, bEquip ? 4 : 0);
    r[21] = bEquip ? 5 : 0;  // job pairs
    NPutLE32(r + 28, it->m_dwKind == 1 ? 1 : 0);
    NPutLE32(r + 32, bEquip ? 1 : 0);
    // Five pairs of job and level follow from 36, four bytes each: job 3 has its number at 44 and
    // its level at 46. They are written for other items too, but the pair count at 21 is then 0.
    for (uint32_t job = 1; job <= 5; ++job) {
      NPutLE16(r + 36 + 4 * (job - 1), static_cast<uint16_t>(job));
      NPutLE16(r + 38 + 4 * (job - 1), 1);
    }
    PutItemValues(run, *it, false);
    PutText(run, 57, 28, u"NAME:" + it->m_Name, dwId, 20);
    PutText(run, 63, 28, it->m_Text, dwId, 20);
  }
  if (run.empty()) return {};
  std::vector<uint8_t> answer = GameAnswer(238, 28, dwMsgNo);
  answer.insert(answer.end(), run.begin(), run.end());
  Finish(answer);
  return answer;
}

// A carried item onto the equipment goes to its slot (what was worn there
// comes back); a worn item back among the carried items.
std::vector<uint8_t> ItemAnswers::Move(const std::vector<uint8_t>& request, uint32_t dwMsgNo) {
  const uint8_t* p = request.data();
  t_Item* item = Find(p + 28);
  const uint32_t dwFrom = NGetLE32(p + 44), dwTo = NGetLE32(p + 56);
  // The null test comes first, as the later tests read the item. Only type 4 can be worn.
  if (item == nullptr || dwFrom == dwTo || (dwTo == kWorn && item->m_dwType != 4)) return {};
  if ((dwFrom != kCarried && dwFrom != kWorn) || (dwTo != kCarried && dwTo != kWorn)) return {};
  std::vector<uint8_t> records;
  PutItemRunHead(records, 40);
  std::vector<t_Item*> moved = {item};
  t_Item* worn = nullptr;
  // Equipment needs a non-zero slot: with slot 0 this test would match the carried items.
  if (dwTo == kWorn)
    for (t_Item& other : m_Items)
      if (other.m_dwWornAt == item->m_dwSlot) worn = &other;
  if (worn != nullptr) moved.push_back(worn);
  // The records of the items involved come before the moves, which name them by key alone.
  for (const t_Item* m : moved) PutRunItem(records, *m, kCarried, 0);
  AppendRecord(records, 61, 4);
  // One move record: the place left, the place entered, the slot there (0xFFFFFFFF among the
  // carried items) and the key.
  auto move = [&](t_Item& what, uint32_t dwSrc, uint32_t dwDst, uint32_t dwWhere) {
    uint8_t* r = AppendRecord(records, 78, 36);
    NPutLE32(r + 4, dwSrc);
    NPutLE32(r + 12, dwDst);
    NPutLE32(r + 16, dwWhere);
    PutItemKey(r + 20, what.m_adwKey);
  };
  // The item worn so far leaves first, so the slot is free when the new one enters. Swapping two
  // items of slot 1 gives a move to the carried items, then one to slot 1.
  if (worn != nullptr) {
    worn->m_dwWornAt = 0;
    move(*worn, kWorn, kCarried, 0xFFFFFFFF);
  }
  item->m_dwWornAt = dwTo == kWorn ? item->m_dwSlot : 0;
  move(*item, dwFrom, dwTo, dwTo == kWorn ? item->m_dwSlot : 0xFFFFFFFF);
  return CommandAnswer(request, dwMsgNo, records);
}

// A used potion is one fewer (the last is gone); destroyed items go by the
// count asked.
std::vector<uint8_t> ItemAnswers::Use(const std::vector<uint8_t>& request, uint32_t dwMsgNo, bool bDestroy) {
  const uint8_t* p = request.data();
  // The key lies at 28 in a destroy request but at 40 in a use request.
  t_Item* item = Find(p + (bDestroy ? 28 : 40));
  if (item == nullptr || item->m_dwWornAt != 0 || (!bDestroy && item->m_dwKind != 8)) return {};
  // The index is not -1, since worn items were refused above.
  const int32_t index = CarriedIndex(*item);
  // The cap at 99 comes before the narrowing to 16 bits, so a count of 70000 becomes 99 instead of
  // wrapping.
  const int16_t shSpent = bDestroy ? static_cast<int16_t>(std::min<uint32_t>(NGetLE32(p + 44), 99)) : 1;
  // No more is taken than is there: 99 asked of 5 potions leaves 0, and 2 asked leaves 3.
  item->m_shCount = static_cast<int16_t>(item->m_shCount - std::min(shSpent, item->m_shCount));
  // The healing adds up until TakeHeal collects it: two potions make 60.
  if (!bDestroy) m_dwHeal += kPotionHeal;
  std::vector<uint8_t> records;
  if (item->m_shCount > 0) {
    PutItemRunHead(records, 40);
    PutRunItem(records, *item, kCarried, 0);
    AppendRecord(records, 61, 4);
    PutItemPut(records, kCarried, static_cast<uint32_t>(index), item->m_adwKey);
  } else {
    // The key is read before the erase, after which item no longer points at the removed entry.
    PutItemRemove(records, kCarried, item->m_adwKey);
    m_Items.erase(m_Items.begin() + (item - m_Items.data()));
  }
  return CommandAnswer(request, dwMsgNo, records);
}

// The look fields stay zero: the look number is not the server's to change here.
std::vector<uint8_t> ItemAnswers::DisplayedEquipment() const {
  std::vector<uint8_t> answer = GameAnswer(108, kDisplayedRunAt, 0);
  NPutLE32(&answer[16], m_dwFloorId);
  NPutLE64(&answer[20], m_qwOwnId);
  AppendRecord(answer, 67, 8);
  for (const t_Item& item : m_Items) {
    // Records 67 and 69 are sent even when no item passes this test, so taking off the last piece
    // gives an empty list. With sword and robe worn there are two records, part 1 in layer 2 and
    // part 3 in layer 1.
    if (item.m_dwWornAt == 0 || item.m_dwLookPart == 0) continue;
    const t_Shown shown = ShownAs(item);
    uint8_t* r = AppendRecord(answer, 68, 36);
    NPutLE32(r + 4, shown.dwPart);
    PutItemKey(r + 8, item.m_adwKey);
    NPutLE32(r + 24, shown.dwLayer);
    NPutLE32(r + 28, item.m_dwLookPart);
  }
  AppendRecord(answer, 69, 4);
  Finish(answer);
  return answer;
}

std::vector<uint8_t> ItemAnswers::RunItems() const {
  std::vector<uint8_t> out;
  for (const t_Item& item : m_Items)
    PutRunItem(out, item, item.m_dwWornAt == 0 ? kCarried : kWorn, item.m_dwWornAt);
  return out;
}

std::vector<uint8_t> ItemAnswers::Records(const std::vector<uint8_t>& alsoCarried) const {
  std::vector<uint8_t> out;
  PutItemRunHead(out, 40);
  // These records go in as they are, so they must come without a head or end of their own; the
  // single record 61 below closes the whole run.
  out.insert(out.end(), alsoCarried.begin(), alsoCarried.end());
  const std::vector<uint8_t> own = RunItems();
  out.insert(out.end(), own.begin(), own.end());
  AppendRecord(out, 61, 4);
  return out;
}

}  // namespace loopback
