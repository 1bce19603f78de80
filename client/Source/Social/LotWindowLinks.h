// The lottery frame as the party's lottery list reaches it through the UI
// manager; nothing happens while the frame does not exist.
#pragma once

#include <cstdint>
#include <string>

void LotWindowAdd(uint32_t dwNumber, const std::u16string& itemName, uint32_t dwIcon, uint64_t qwMember,
                  int32_t nValue);
void LotWindowRemove(uint32_t dwNumber);
void LotWindowParticipant(uint32_t dwNumber, uint64_t qwMember, int32_t nValue);
void LotWindowReset();
void LotWindowRefresh();
// The lottery notice shown (with its sound) or removed.
void LotNotice(bool bShow);
