// What the shop, bank and trade windows read of the own character and the
// game context, and the keyed icons their item views share.
#pragma once

#include <cstdint>
#include <string>

#include "ItemKey.h"

class CActorCl;
class CGWIconViewCtrl;
class CItemListCl;
class CItemRecordCl;
class CUIRequestCl;
class CGWUISystem;
class CGWBase;
class CGWNumInputFrame;
struct CGWIconViewDrawInfo;
struct t_ItemSrcParam;

namespace itemwnd {

constexpr uint32_t kTextColor = 0xFF50463C;
constexpr uint32_t kGreyColor = 0xFF808080;
constexpr int32_t kMoneyLimit = 10000000;

CActorCl* OwnActor();
// Null without an own actor or item list.
CItemListCl* OwnItems();
// 0 without an own actor or money record.
int32_t OwnMoney();
// Null outside play.
CUIRequestCl* UIRequest();
bool RequestBusy();
// The shop window is shown: the own items neither move nor are used.
bool ShopShown();
// The synthesis or the elemental synthesis waits for the server's outcome,
// or the repair window is open.
bool CraftBusy();
uint32_t FindKeyId(const t_ItemKey& key);
uint32_t GetOrAddKeyId(const t_ItemKey& key);
t_ItemKey KeyOfId(uint32_t id);
// The item of a view's icon through the icon's key id; null when none.
CItemRecordCl* ItemOfIcon(const CGWIconViewCtrl& view, int index, const CItemListCl& list);

// The icon of the key replaced: an icon already shown for it is removed,
// the new one goes where the icon of the replace key stands (when that key
// is not zero and shown), else at the index (-1 at the end). False for a
// zero key.
bool SetKeyedIcon(CGWIconViewCtrl& view, const t_ItemKey& key, int index, uint32_t iconIndex, int count,
                  bool showCount, const t_ItemKey& replace);
// False for a zero key, a key without id or an id without icon.
bool RemoveKeyedIcon(CGWIconViewCtrl& view, const t_ItemKey& key);

// Pieces of the source's item of that key the destination can take: all of
// them while it has a free slot, else the room left in its stacks of the
// same item (none for an item that does not stack).
int32_t GetMovableCount(const CItemListCl* pSrc, const CItemListCl* pDst, const t_ItemKey& key);
// Room left in the list's stacks of the item id (stack limit − count).
int32_t StackRoom(const CItemListCl& list, uint32_t srcId);
bool Stacks(const CItemRecordCl& item);

void PlaySound(CGWUISystem* ui, int id);
// A keypad popup owned by the window, with its range; null when it cannot be made.
CGWNumInputFrame* OpenNumInput(CGWBase& owner, const char16_t* caption, int x, int y, int32_t minimum,
                               int32_t maximum, int32_t initial, uint32_t ctrlID);
// An item definition from the cache; a missing one is asked for (null).
const t_ItemSrcParam* FindItemDefinition(uint32_t id);
// The item's information through the UI manager (nothing outside play).
void ShowItemInfo(const CItemRecordCl* item, int32_t source, int32_t index, uint32_t flags);
// An icon view's tooltip for an item: its name (bounded by the record's
// buffer) and its mark. False without item or record.
bool FillItemTip(const CItemRecordCl* item, const std::u16string& text, CGWIconViewDrawInfo* info);
// "%d" as wide text.
std::u16string Digits(int64_t value);

}  // namespace itemwnd
