// Message-table texts of the chat lines (what a said, whispered, party or
// circle line and the chat refusals show in the chat windows), as the sample
// data words them.
#pragma once

#include "Sms2Writer.h"

#include <vector>

namespace zorvtest {

std::vector<Sms2Message> ChatLineMessages();

}  // namespace zorvtest
