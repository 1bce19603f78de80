// Message-table texts of the play screen's system windows (the options
// frame and its pages, the key list, the logout window), as the sample data
// words them.
#pragma once

#include "Sms2Writer.h"

#include <vector>

namespace zorvtest {

std::vector<Sms2Message> SystemWindowMessages();

}  // namespace zorvtest
