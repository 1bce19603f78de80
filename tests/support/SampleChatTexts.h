// Message-table texts of the chat lines (what a said, whispered, party or
// circle line and the chat refusals show in the chat windows), as the sample
// data words them.
#pragma once

#include "Sms2Writer.h"

#include <vector>

namespace zorvtest {

std::vector<Sms2Message> ChatLineMessages();
// What the chat commands answer: their refusals, /help's first and last
// lines and the unknown command's line.
std::vector<Sms2Message> ChatCommandMessages();

}  // namespace zorvtest
