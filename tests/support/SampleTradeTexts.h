// Message-table texts of the shop, bank and trade windows and of the player
// menu's commands that the sample world offers, as the sample data words them.
#pragma once

#include "Sms2Writer.h"

#include <vector>

namespace zorvtest {

std::vector<Sms2Message> TradeWindowMessages();

}  // namespace zorvtest
