/*
 * Applies one numbered server answer to the own character's data. Run checks the header, then
 * walks the records and hands each to a single CCommandRun, which lives for that answer only. Item
 * and recipe runs fill its m_Answer and m_Recipes, and the put, move, exchange and recipe-show
 * records look their data up there, so a run has to come before the records that refer to it. Once
 * all records are done, Run has the windows follow and shows the line picked from kResultLines.
 */
#include "CUICommandManagerCl.h"
#include "BankWindowLink.h"

#include "CChunkRun.h"
#include "CCharaStateHooks.h"
#include "CCookingListCl.h"
#include "CItemDataCl.h"
#include "CItemListCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CNetPlayHooks.h"
#include "CNetRequest.h"
#include "CScutDataCl.h"
#include "CUIRequestCl.h"
#include "GetItemListFromChunkCl.h"
#include "GsRecvCommon.h"
#include "RecordFields.h"
#include "SysMsgOutput.h"
#include "t_ChunkDataHead.h"

#include <Net_LeBytes.h>

#include <memory>

namespace {

// The header ends here. Run reads the answer number at 12, the refusal at 20 and the result code
// at 22, so a shorter message is dropped.
constexpr size_t kRecordsAt = 36;
constexpr char kSource[] = "CUICommandManagerCl";
constexpr int kItemChatType = 14;
constexpr uint16_t kResultRecipesFull = 38, kResultRecipesReload = 39;

enum : uint16_t {
  kItemRun = 54,
  kRemove = 76,
  kPut = 77,
  kMove = 78,
  kExchange = 79,
  kMoney = 80,
  kScutClear = 81,
  kScutSet = 82,
  kDeckClear = 83,
  kDeckSet = 84,
  kRecipeRemove = 85,
  kRecipeShow = 86,
  kRecipeRun = 173,
};
enum : uint32_t { kInventory = 2, kEquipment = 4, kBank = 8 };

// The bytes each record needs for its fields.
size_t MinSize(uint16_t ushId) {
  // Each size is the end of the last field Apply reads. An exchange reads its second key at 36,
  // and 36 + 16 gives 52. The run records return 0 because their decoders receive them whole.
  switch (ushId) {
    case kRemove: return 28;
    case kPut: return 44;
    case kMove: return 36;
    case kExchange: return 52;
    case kScutSet: return 48;
    case kDeckSet: return 16;
    case kMoney:
    case kScutClear:
    case kDeckClear: return 12;
    case kRecipeRemove:
    case kRecipeShow: return 8;
    default: return 0;
  }
}

// Reads 16 bytes as four words without a bounds check of its own; the MinSize test in Apply has to
// come first.
t_ItemKey KeyAt(const uint8_t* p, size_t uAt) {
  t_ItemKey key;
  for (size_t i = 0; i < 4; ++i) key.m_adwWords[i] = recfield::U32(p, uAt + 4 * i);
  return key;
}

// One answer carried out: the items it brings (records 54) and the own
// containers they go to.
class CCommandRun {
 public:
  CCommandRun(CNetPlayHooks& hooks, CMyCharaManagerSetCl* pSet) : m_Hooks(hooks), m_pSet(pSet) {}

  // The own items, equipment or money changed: their windows follow.
  bool OwnChanged() const { return m_bOwnChanged; }

  // Carries out one record. A record too short for its fields is skipped, and the records after it
  // still run.
  void Apply(CChunkRun& run, const uint8_t* r) {
    const uint16_t ushId = t_ChunkDataHead::GetId(r);
    if (t_ChunkDataHead::GetSize(r) < MinSize(ushId)) return;
    switch (ushId) {
      case kItemRun: GetItemListFromChunkCl(run, r, &m_Answer, nullptr, true); break;
      case kRecipeRun: CCookingListCl::Decode(run, r, m_Recipes, true); break;
      case kRemove: TakeOut(recfield::U32(r, 4), KeyAt(r, 12), false); break;
      case kPut: {
        const t_ItemKey key = KeyAt(r, 28);
        // Without the new copy nothing is touched, so the old item is not deleted with nothing to
        // replace it. When the copy is there, the old one under the same key goes first, which
        // avoids a duplicate.
        if (m_Answer.FindByKey(key) == nullptr) break;
        TakeOut(recfield::U32(r, 4), key, false);
        PutIn(recfield::U32(r, 4), recfield::U32(r, 8), key, false);
        break;
      }
      // The source container is at 4, the target container at 12 and its index at 16. The item put
      // in is a copy from the answer, not the object taken out.
      case kMove: {
        const t_ItemKey key = KeyAt(r, 20);
        if (m_Answer.FindByKey(key) == nullptr) break;
        TakeOut(recfield::U32(r, 4), key, true);
        PutIn(recfield::U32(r, 12), recfield::U32(r, 16), key, true);
        break;
      }
      case kExchange: {
        // Each item moves only when the answer brings its copy.
        const t_ItemKey keyA = KeyAt(r, 12), keyB = KeyAt(r, 36);
        const uint32_t dwContA = recfield::U32(r, 4), dwContB = recfield::U32(r, 28);
        const bool bA = m_Answer.FindByKey(keyA) != nullptr, bB = m_Answer.FindByKey(keyB) != nullptr;
        // Both items leave before either goes in, so neither blocks the other's place. Item A goes
        // to B's container at the index in word 32, and B to A's at the index in word 8. If only
        // A's copy came, B stays where it is, since PutIn ignores a key the answer lacks.
        if (bA) TakeOut(dwContA, keyA, true);
        if (bB) TakeOut(dwContB, keyB, true);
        PutIn(dwContB, recfield::U32(r, 32), keyA, true);
        PutIn(dwContA, recfield::U32(r, 8), keyB, true);
        break;
      }
      case kMoney:
        if (recfield::U32(r, 4) == kInventory && m_Hooks.GetCharaStateHooks() != nullptr) {
          m_Hooks.GetCharaStateHooks()->SetOwnMoney(recfield::U32(r, 8));
          m_bOwnChanged = true;
        }
        // Bank money does not set m_bOwnChanged; that flag covers only the inventory and
        // equipment.
        if (recfield::U32(r, 4) == kBank) SetBankMoney(recfield::U32(r, 8));
        break;
      case kScutClear:
        if (m_pSet != nullptr && m_pSet->m_pShortcuts != nullptr)
          m_pSet->m_pShortcuts->Put(recfield::U32(r, 4), recfield::U32(r, 8), nullptr);
        break;
      case kScutSet: SetShortcut(r); break;
      case kDeckClear:
        if (m_pSet != nullptr && m_pSet->m_pSkillDeck != nullptr)
          m_pSet->m_pSkillDeck->Put(recfield::U32(r, 4), recfield::U32(r, 8), nullptr);
        break;
      case kDeckSet:
        if (m_pSet != nullptr && m_pSet->m_pSkillDeck != nullptr) {
          auto pEntry = std::make_unique<t_ScutEntry>();
          pEntry->SetTech(recfield::U32(r, 12));
          m_pSet->m_pSkillDeck->Put(recfield::U32(r, 4), recfield::U32(r, 8), std::move(pEntry));
        }
        break;
      case kRecipeRemove:
        if (m_pSet != nullptr && m_pSet->m_pRecipes != nullptr) m_pSet->m_pRecipes->Remove(recfield::U32(r, 4));
        PutSysMsg(kItemChatType, 46, 1522);
        m_Hooks.RefreshCookingWindow();
        break;
      // A recipe the answer brings is newly learned.
      case kRecipeShow: m_Hooks.ShowCookingRecipe(recfield::U32(r, 4), m_Recipes.Find(recfield::U32(r, 4))); break;
      default: break;
    }
  }

 private:
  // The item leaves the container and is deleted; a move or exchange out of
  // the equipment tells the player.
  void TakeOut(uint32_t dwContainer, const t_ItemKey& key, bool bTell) {
    // Set before the item is looked up, so the windows are told even if the key was not found.
    if (dwContainer == kInventory || dwContainer == kEquipment) m_bOwnChanged = true;
    if (dwContainer == kBank) {
      BankTakeOut(key);
    } else if (dwContainer == kInventory) {
      if (CItemListCl* pItems = m_Hooks.GetOwnItems(false)) pItems->DeleteByKey(key);
    } else if (dwContainer == kEquipment) {
      CItemDataCl* pWorn = m_Hooks.GetOwnEquipment(false);
      // Ownership comes back to this function, which keeps the name readable for the message; the
      // item is deleted on return.
      std::unique_ptr<CItemRecordCl> pItem = pWorn != nullptr ? pWorn->RemoveByKey(key) : nullptr;
      if (pItem != nullptr && bTell) PutSysMsg(kItemChatType, 36, 1523, pItem->Name().c_str());
    }
  }

  // A copy of the answer's item goes into the container at the index or
  // place; an item missing from the answer changes nothing.
  void PutIn(uint32_t dwContainer, uint32_t dwWhere, const t_ItemKey& key, bool bTell) {
    const CItemRecordCl* pAnswer = m_Answer.FindByKey(key);
    if (pAnswer == nullptr) return;
    if (dwContainer == kInventory || dwContainer == kEquipment) m_bOwnChanged = true;
    if (dwContainer == kBank) {
      BankPutIn(static_cast<int32_t>(dwWhere), *pAnswer);
    } else if (dwContainer == kInventory) {
      // The container gets its own clone, because m_Answer is destroyed with this run and another
      // record may use the same item.
      if (CItemListCl* pItems = m_Hooks.GetOwnItems(true))
        pItems->Insert(static_cast<int>(dwWhere), pAnswer->Clone());
    } else if (dwContainer == kEquipment) {
      CItemDataCl* pWorn = m_Hooks.GetOwnEquipment(true);
      if (pWorn == nullptr) return;
      pWorn->Put(dwWhere, pAnswer->Clone(), true);
      if (bTell) PutSysMsg(kItemChatType, 35, 1524, pAnswer->Name().c_str());
    }
  }

  // The kind at 12 decides which field is read; each kind has its own fixed offset. An unknown
  // kind returns before Put, so the slot keeps its old entry.
  void SetShortcut(const uint8_t* r) {
    if (m_pSet == nullptr || m_pSet->m_pShortcuts == nullptr) return;
    auto pEntry = std::make_unique<t_ScutEntry>();
    switch (recfield::U32(r, 12)) {
      case t_ScutEntry::kItem: pEntry->SetItem(KeyAt(r, 16)); break;
      case t_ScutEntry::kTech: pEntry->SetTech(recfield::U32(r, 36)); break;
      case t_ScutEntry::kMacro: pEntry->SetMacro(recfield::U32(r, 40)); break;
      case t_ScutEntry::kEmote: pEntry->SetEmote(recfield::U32(r, 44)); break;
      default: return;
    }
    m_pSet->m_pShortcuts->Put(recfield::U32(r, 4), recfield::U32(r, 8), std::move(pEntry));
  }

  CNetPlayHooks& m_Hooks;
  CMyCharaManagerSetCl* m_pSet;
  CItemListCl m_Answer;
  CCookingListCl m_Recipes;
  // Stays set once any record touches the inventory or equipment, so the windows are told once per
  // answer.
  bool m_bOwnChanged = false;
};

// One row covers the codes from ushFirst to ushLast, both included.
struct t_ResultLine {
  uint16_t ushFirst;
  uint16_t ushLast;
  uint8_t byChatType;
  uint8_t byColorId;
  uint16_t ushMessage;  // of the first code; a range counts up when bStep
  bool bStep;
};

// The ranges do not overlap, so the order of rows does not matter. Codes in no row, such as 39,
// show no line.
constexpr t_ResultLine kResultLines[] = {
    {2, 2, 15, 39, 1502, false},   {13, 21, 15, 39, 1502, false}, {4, 4, 15, 39, 1514, false},
    {5, 5, 15, 39, 1515, false},   {6, 6, 15, 39, 1516, false},   {7, 7, 15, 45, 1517, false},
    {8, 8, 15, 39, 1547, false},   {9, 9, 15, 39, 1548, false},   {10, 10, 15, 39, 1549, false},
    {11, 11, 15, 39, 1550, false}, {12, 12, 15, 39, 1555, false}, {22, 22, 18, 45, 1503, false},
    {24, 24, 14, 39, 1501, false}, {25, 25, 14, 39, 1511, false}, {26, 26, 14, 39, 1512, false},
    {27, 27, 14, 39, 1507, false}, {28, 28, 14, 39, 1508, false}, {29, 29, 14, 45, 1513, false},
    {30, 30, 14, 45, 1519, false}, {31, 31, 14, 45, 1546, false}, {32, 32, 14, 39, 1504, false},
    {33, 33, 14, 39, 1505, false}, {34, 34, 14, 39, 1506, false}, {36, 36, 14, 39, 1509, false},
    {37, 37, 14, 39, 1510, false}, {38, 38, 14, 45, 1520, false}, {40, 40, 14, 45, 1521, false},
    {41, 41, 14, 4, 1540, false},  {42, 42, 14, 4, 1541, false},  {43, 43, 14, 4, 1556, false},
    {44, 48, 18, 45, 1536, false}, {51, 52, 18, 45, 1536, false}, {60, 60, 18, 45, 1536, false},
    {49, 50, 18, 45, 1538, false}, {56, 59, 18, 45, 1538, false}, {53, 53, 18, 45, 1545, false},
    {54, 54, 18, 45, 1537, false}, {55, 55, 18, 45, 1539, false}, {62, 62, 14, 45, 1535, false},
    {63, 66, 18, 45, 1551, true},  {68, 68, 14, 4, 1544, false},  {69, 69, 14, 4, 1542, false},
};

}  // namespace

bool CUICommandManagerCl::GetResultLine(uint16_t ushCode, int& nChatType, uint32_t& dwColorId,
                                        uint32_t& dwMessage) {
  for (const t_ResultLine& line : kResultLines) {
    if (ushCode < line.ushFirst || ushCode > line.ushLast) continue;
    nChatType = line.byChatType;
    dwColorId = line.byColorId;
    // A stepping row gives each code its own message: code 65 in the row 63 to 66 gives 1551 + 2 =
    // 1553. Other rows give one message for the whole range.
    dwMessage = line.ushMessage + (line.bStep ? ushCode - line.ushFirst : 0u);
    return true;
  }
  // The three outputs are left untouched, so callers must test the result.
  return false;
}

void CUICommandManagerCl::Run(CUIRequestCl& sender, const uint8_t* pMsg, size_t uSize) {
  t_NetSender own;
  if (pMsg == nullptr || uSize < kRecordsAt || !own.Ready()) return;
  const uint32_t dwNumber = qvk::NGetLE32(pMsg + 12);
  // Numbers must rise: an answer repeated or overtaken by a newer one is dropped. The number is
  // stored before the refusal test, so a refused answer uses it up too. OnMacroRunAnswer checks
  // against the same counter.
  if (dwNumber <= sender.m_dwLastAnswerNo) return;
  sender.m_dwLastAnswerNo = dwNumber;
  // Any value but 0 ends here, with no record applied and no line shown.
  if (qvk::NGetLE16(pMsg + 20) != 0) return;
  CCommandRun command(*own.m_pHooks, GetMyCharaManagers());
  CChunkRun run(pMsg, uSize, kRecordsAt, kSource, __LINE__);
  while (const uint8_t* pRecord = run.Next()) command.Apply(run, pRecord);
  // Sent after the loop, so the windows are told when all records are in place.
  if (command.OwnChanged()) GsToOwner(ENetOwnerMsg::OwnItemWindows, pMsg, uSize);
  int nChatType = 0;
  uint32_t dwColorId = 0;
  uint32_t dwMessage = 0;
  const uint16_t ushResult = qvk::NGetLE16(pMsg + 22);
  if (GetResultLine(ushResult, nChatType, dwColorId, dwMessage)) PutSysMsg(nChatType, dwColorId, dwMessage);
  // The cooking window follows two results: a full recipe list asks which
  // recipe to forget (its OK shows the window in deletion mode), and the
  // other reloads the window's lists.
  if (ushResult == kResultRecipesFull) own.m_pHooks->ShowRecipeLimitBox();
  if (ushResult == kResultRecipesReload) own.m_pHooks->RefreshCookingWindow();
}
