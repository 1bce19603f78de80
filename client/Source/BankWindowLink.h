// What the UI command answers change in the open bank window: a copy of an
// item put in at an index (an item of the same key replaced), an item taken
// out, the bank's money shown. Nothing without the window.
#pragma once

#include <cstdint>

class CItemRecordCl;
struct t_ItemKey;

void BankPutIn(int32_t nIndex, const CItemRecordCl& item);
void BankTakeOut(const t_ItemKey& key);
// Only while the window is shown.
void SetBankMoney(uint32_t dwAmount);
