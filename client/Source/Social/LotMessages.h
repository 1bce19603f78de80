// The lotteries of the opening (259) and full-list (263) messages read into
// records: counts bounded by the message's size, every member of the party
// listed (not chosen) and, for the full list, the choices it carries.
#pragma once

#include "CLotItemCl.h"

#include <cstddef>
#include <cstdint>
#include <vector>

std::vector<CLotItemCl> ReadLotStart(const uint8_t* pMsg, size_t uSize, const std::vector<uint64_t>& memberIds);
// The own character's choice marks a lottery answered (and passed for -2).
std::vector<CLotItemCl> ReadLotList(const uint8_t* pMsg, size_t uSize, const std::vector<uint64_t>& memberIds,
                                    uint64_t qwOwnId);
