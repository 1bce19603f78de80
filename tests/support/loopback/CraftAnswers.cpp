/*
 * Keeps a small crafting state of items, money and recipes and turns requests into little-endian
 * messages that show the state after the change. Answer picks Cook, Repair or the stateless
 * RefineAnswer by the type at byte 1. Cook and Repair change the members first and then rebuild
 * the whole item list from them, so nothing may be changed after the list is built. Record bytes
 * are gathered in Records, and Message puts a fixed head before them and the end record after
 * them.
 */
#include "loopback/CraftAnswers.h"
#include "loopback/ItemListMessage.h"

#include "loopback/ItemAnswers.h"

#include <Net_LeBytes.h>

#include <algorithm>
#include <cstring>

namespace loopback {

namespace {

constexpr uint32_t kToInventory = 2;
constexpr int32_t kCookedWell = 0;
// A record with id 0 and a length of one word. Message adds it after the run it is given, so the
// runs built here must not carry it themselves.
const std::vector<uint8_t> kRunEnd = {0, 0, 1, 0};

// Records appended one after another: each with its id and its length in
// words, its fields written at offsets from its start.
class Records {
 public:
  // uSize is in bytes and must be a multiple of 4, since the length is stored in words (44 becomes
  // 11). The new bytes are 0, so a field nobody sets reads 0, and the setters write into this
  // record until the next Rec.
  Records& Rec(uint16_t ushId, size_t uSize) {
    m_uStart = m_Bytes.size();
    m_Bytes.resize(m_uStart + uSize);
    qvk::NPutLE16(&m_Bytes[m_uStart], ushId);
    qvk::NPutLE16(&m_Bytes[m_uStart + 2], static_cast<uint16_t>(uSize / 4));
    return *this;
  }
  Records& U16(size_t uAt, uint16_t v) {
    qvk::NPutLE16(&m_Bytes[m_uStart + uAt], v);
    return *this;
  }
  Records& U32(size_t uAt, uint32_t v) {
    qvk::NPutLE32(&m_Bytes[m_uStart + uAt], v);
    return *this;
  }
  Records& U64(size_t uAt, uint64_t v) {
    qvk::NPutLE64(&m_Bytes[m_uStart + uAt], v);
    return *this;
  }
  // Writes no terminating 0; it relies on the zero bytes Rec left after the text.
  Records& Text(size_t uAt, const std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) U16(uAt + 2 * i, text[i]);
    return *this;
  }
  // A record of uAt fixed bytes and the text with its terminating 0.
  Records& TextRec(uint16_t ushId, size_t uAt, const std::u16string& text) {
    // Rounds the size up to whole words: 8 characters at offset 28 need 28 + 2 * 9 = 46 bytes and
    // get 48.
    return Rec(ushId, (uAt + 2 * (text.size() + 1) + 3) / 4 * 4).Text(uAt, text);
  }
  std::vector<uint8_t>& Bytes() { return m_Bytes; }

 private:
  std::vector<uint8_t> m_Bytes;
  size_t m_uStart = 0;
};

// Copies the bit pattern instead of converting the value, so 30.0f becomes 0x41F00000 and not 30.
uint32_t FloatBits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return bits;
}

// The item's key is repeated in its records 55, 56, 57 and 59, which ties them together.
void PutItem(Records& r, const CraftAnswers::t_Item& item) {
  r.Rec(55, 44).U32(4, kToInventory).U32(28, item.m_dwKey);
  r.Rec(56, 84).U32(4, item.m_dwKey).U32(20, item.m_dwSrcId).U32(24, item.m_dwFlags).U32(28, item.m_dwKind);
  r.U16(40, static_cast<uint16_t>(item.m_shCount)).U16(42, 99).U16(44, static_cast<uint16_t>(item.m_shIconNumber));
  r.U32(52, item.m_dwIconGroup).U32(64, item.m_dwRepairFee).U32(72, item.m_dwElementLevels);
  // Byte 47 of record 56. The start is found by counting its 84 bytes back from the end, so this
  // must run while 56 is still the last record.
  if (item.m_bDamaged) r.Bytes()[r.Bytes().size() - 84 + 47] = 1;
  r.TextRec(57, 28, u"NAME:" + item.m_Name).U32(4, item.m_dwKey);
  for (const CraftAnswers::t_Item::t_Effect& effect : item.m_Effects)
    r.TextRec(59, 36, effect.m_Text).U32(4, item.m_dwKey).U32(24, effect.m_dwId).U32(28, effect.m_dwLevel);
}

std::vector<uint8_t> Message(uint16_t ushType, size_t uFixed, const std::vector<uint8_t>& out) {
  std::vector<uint8_t> message(uFixed);
  message.insert(message.end(), out.begin(), out.end());
  message.insert(message.end(), kRunEnd.begin(), kRunEnd.end());
  qvk::NPutLE16(&message[1], ushType);
  // Written once the end record is in, so the size covers it. The field has 16 bits, so a message
  // must stay below 65536 bytes.
  qvk::NPutLE16(&message[3], static_cast<uint16_t>(message.size()));
  qvk::NPutLE32(&message[5], 0xFFFFFFFFu);
  return message;
}

}  // namespace

std::vector<uint8_t> CraftAnswers::RunItems() const {
  Records r;
  for (const t_Item& item : m_Items) PutItem(r, item);
  return r.Bytes();
}

std::vector<uint8_t> CraftAnswers::ItemRun() const {
  Records r;
  r.Rec(54, 16).U32(4, 1).U32(12, static_cast<uint32_t>(m_nItemLimit));
  const std::vector<uint8_t> own = RunItems();
  r.Bytes().insert(r.Bytes().end(), own.begin(), own.end());
  // The other items go in before record 61, so both sets form one list. The pointer is not owned;
  // its object must be alive whenever a list is built.
  if (m_pAlsoCarried != nullptr) {
    const std::vector<uint8_t> others = m_pAlsoCarried->RunItems();
    r.Bytes().insert(r.Bytes().end(), others.begin(), others.end());
  }
  r.Rec(61, 4);
  r.Rec(107, 8).U32(4, m_dwMoney);
  return r.Bytes();
}

std::vector<uint8_t> CraftAnswers::OwnListRecords() const {
  std::vector<uint8_t> out = ItemRun();
  Records r;
  r.Rec(173, 4);
  for (const t_Recipe& recipe : m_Recipes) {
    r.Rec(174, 48).U32(4, recipe.m_dwId).U32(8, FloatBits(recipe.m_fProficiency));
    r.U32(12, recipe.m_Dish.m_dwIconGroup).U32(16, static_cast<uint32_t>(recipe.m_Dish.m_shIconNumber));
    r.U32(20, recipe.m_dwCategory);
    // Six slots from 24 to 47 fill the 48-byte record exactly; slots without an ingredient stay 0.
    for (size_t i = 0; i < recipe.m_Ingredients.size() && i < 6; ++i) r.U32(24 + 4 * i, recipe.m_Ingredients[i]);
    r.TextRec(175, 16, recipe.m_Name).U32(4, recipe.m_dwId);
  }
  r.Rec(176, 4);
  out.insert(out.end(), r.Bytes().begin(), r.Bytes().end());
  return out;
}

// Checks every ingredient before taking any, so a missing one leaves the items untouched. With the
// sample data recipe 10 takes one each of 5002 and 5003, while recipe 20 fails on 5004.
bool CraftAnswers::UseIngredients(const t_Recipe& recipe) {
  const auto find = [&](uint32_t id) {
    return std::find_if(m_Items.begin(), m_Items.end(), [&](const t_Item& item) { return item.m_dwSrcId == id; });
  };
  for (uint32_t id : recipe.m_Ingredients)
    if (find(id) == m_Items.end()) return false;
  for (uint32_t id : recipe.m_Ingredients) {
    // Looked up again for each ingredient, because erasing a used-up stack invalidates iterators
    // into m_Items.
    auto it = find(id);
    if (--it->m_shCount <= 0) m_Items.erase(it);
  }
  return true;
}

std::vector<uint8_t> ItemListFor(uint64_t qwId, uint32_t dwFloorId, const std::vector<uint8_t>& run) {
  std::vector<uint8_t> items = Message(107, 32, run);
  qvk::NPutLE32(&items[16], dwFloorId);
  qvk::NPutLE64(&items[20], qwId);
  return items;
}

std::vector<uint8_t> CraftAnswers::ItemListMessage(uint64_t qwId, uint32_t dwFloorId) const {
  return ItemListFor(qwId, dwFloorId, ItemRun());
}

// Nothing changes unless the recipe is known and all its ingredients are carried. The dish is a
// copy of the recipe's with a fresh key, 0x1000 for the first, and becomes an entry of its own
// even if the same dish is already carried.
std::vector<std::vector<uint8_t>> CraftAnswers::Cook(uint64_t qwId, uint32_t dwRecipe, uint32_t dwFloorId) {
  auto recipe = std::find_if(m_Recipes.begin(), m_Recipes.end(), [&](const t_Recipe& r) { return r.m_dwId == dwRecipe; });
  if (recipe == m_Recipes.end() || !UseIngredients(*recipe)) return {};
  t_Item dish = recipe->m_Dish;
  dish.m_dwKey = m_dwNextKey++;
  m_Items.push_back(dish);
  Records result;
  result.TextRec(177, 20, dish.m_Name).U64(4, qwId).U32(12, static_cast<uint32_t>(kCookedWell));
  std::vector<uint8_t> state = Message(178, 40, result.Bytes());
  // The size again, as 32 bits beside the 16-bit one at 3; it is taken after Message so that it
  // counts the end record.
  qvk::NPutLE32(&state[12], static_cast<uint32_t>(state.size()));
  qvk::NPutLE32(&state[16], dwFloorId);
  qvk::NPutLE64(&state[28], qwId);
  return {ItemListMessage(qwId, dwFloorId), state};
}

// The sample sword, key 0x104, costs 1200 and leaves 3800 of 5000; asking again gets no answer, as
// it is no longer damaged. Comparing the fee with the money first keeps the unsigned subtraction
// from wrapping.
std::vector<std::vector<uint8_t>> CraftAnswers::Repair(uint64_t qwId, uint32_t dwKey, uint32_t dwFloorId) {
  auto item = std::find_if(m_Items.begin(), m_Items.end(), [&](const t_Item& i) { return i.m_dwKey == dwKey; });
  if (item == m_Items.end() || !item->m_bDamaged || item->m_dwRepairFee > m_dwMoney) return {};
  item->m_bDamaged = false;
  m_dwMoney -= item->m_dwRepairFee;
  return {ItemListMessage(qwId, dwFloorId)};
}

namespace {

// The synthesis list (370): one candidate, id 1, whose synthesis succeeds;
// the synthesis (372): success for candidate 1, failure for any other.
std::vector<std::vector<uint8_t>> RefineAnswer(const std::vector<uint8_t>& request) {
  // Only the synthesis request is read beyond its type, up to the candidate at 56 to 59, so only
  // it needs 60 bytes.
  if (request.size() < 60 && qvk::NGetLE16(&request[1]) == CraftAnswers::kRefineCheckRequest) return {};
  if (qvk::NGetLE16(&request[1]) == CraftAnswers::kRefineListRequest) {
    Records r;
    r.Rec(208, 4);
    r.TextRec(209, 32, u"NAME:効果の剣;EFC1:攻撃力上昇").U32(8, 8).U32(12, 1).U32(20, 1).U32(28, 1);
    r.Rec(210, 4);
    std::vector<uint8_t> run = r.Bytes();
    std::vector<uint8_t> list = Message(370, 36, run);
    qvk::NPutLE32(&list[24], 1);
    qvk::NPutLE32(&list[28], 1);
    qvk::NPutLE32(&list[32], static_cast<uint32_t>(list.size()));
    return {list};
  }
  std::vector<uint8_t> none;
  std::vector<uint8_t> outcome = Message(372, 44, none);
  const bool success = qvk::NGetLE32(&request[56]) == 1;
  // Success returns the request's 16 bytes from 24 at the same offset; on failure they are not
  // copied.
  if (success) std::copy(request.begin() + 24, request.begin() + 40, outcome.begin() + 24);
  qvk::NPutLE32(&outcome[40], success ? 1 : 5);
  return {outcome};
}

}  // namespace

// Any type other than cooking and synthesis is taken as a repair, and m_bAnswer is not looked at,
// so the caller has to test both IsCraftRequest and the switch.
std::vector<std::vector<uint8_t>> CraftAnswers::Answer(const std::vector<uint8_t>& request, uint32_t dwFloorId) {
  if (request.size() < 24) return {};
  const uint16_t ushType = qvk::NGetLE16(&request[1]);
  if (ushType == kRefineListRequest || ushType == kRefineCheckRequest) return RefineAnswer(request);
  const uint64_t qwId = qvk::NGetLE64(&request[12]);
  if (qvk::NGetLE16(&request[1]) == kCookRequest) return Cook(qwId, qvk::NGetLE32(&request[20]), dwFloorId);
  return request.size() >= 40 ? Repair(qwId, qvk::NGetLE32(&request[24]), dwFloorId) : std::vector<std::vector<uint8_t>>{};
}

// The dishes have key 0 until Cook gives them one; the carried keys lie below 0x1000, where Cook
// starts, so they cannot clash. m_bAnswer stays off.
CraftAnswers SampleCraft() {
  CraftAnswers craft;
  // Icon groups as the sample icon file holds them: FOOD (11) and WEAPON (2).
  craft.m_Items = {{0x101, 5001, 512, 3, 11, 0, u"パン"},
                   {0x102, 5002, 512, 2, 11, 1, u"わき水"},
                   {0x103, 5003, 512, 2, 11, 2, u"薬草"},
                   {0x104, 6001, 4, 1, 2, 0, u"ブロンズソード", true, 1200}};
  craft.m_dwMoney = 5000;
  craft.m_Recipes = {{10, 30.0f, 0, {5002, 5003}, u"薬草スープ", {0, 5101, 512, 1, 11, 3, u"薬草スープ"}},
                     {20, 100.0f, 0, {5001, 5004}, u"ハチミツパン", {0, 5102, 512, 1, 11, 4, u"ハチミツパン"}}};
  return craft;
}

}  // namespace loopback
