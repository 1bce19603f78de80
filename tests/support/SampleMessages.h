// The message table of the sample data: the test set's texts, each window's
// and screen's own, and the sample's texts.
#pragma once

#include "Sms2Writer.h"

#include <vector>

namespace zorvtest {

std::vector<Sms2Message> SampleMessages();

}  // namespace zorvtest
