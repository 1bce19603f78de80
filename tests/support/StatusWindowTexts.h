// Message-table texts of the status window and its pages, as the sample
// data words them.
#pragma once

#include "Sms2Writer.h"

#include <vector>

namespace zorvtest {

std::vector<Sms2Message> StatusWindowMessages();

}  // namespace zorvtest
