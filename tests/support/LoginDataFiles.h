// Sample data of the login, world-select and character screens: the texts of
// their messages (our own wording; formatted ones carry the directives the
// screens fill in) and the status address message of the second table.
#pragma once

#include "Sms2Writer.h"

#include <string>
#include <vector>

namespace zorvtest {

std::vector<Sms2Message> LoginMessages();
// The second message table with the status address "host:udp,tcp".
std::string StatusAddressTable(const std::u16string& address);

}  // namespace zorvtest
