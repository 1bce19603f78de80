// Message-table texts of the shortcut bar and the skill windows, as the
// sample data words them.
#pragma once

#include "Sms2Writer.h"

#include <vector>

namespace zorvtest {

std::vector<Sms2Message> SkillWindowMessages();

}  // namespace zorvtest
