// Sample data of the login, world-select and character screens: the texts of
// their messages (our own wording; formatted ones carry the directives the
// screens fill in) and the status address message of the second table.
#pragma once

#include "Sms2Writer.h"

#include <cstdint>
#include <string>
#include <vector>

class ScratchFolder;

namespace zorvtest {

std::vector<Sms2Message> LoginMessages();
// The second message table with the status address "host:udp,tcp".
std::string StatusAddressTable(const std::u16string& address);

// The birthplace pictures of the making screen (resource/ttlbp.bnd): one
// 256 x 512 picture of one colour (the screen shows 220 x 420 of it) for
// each of birthplaces 2, 3 and 4, in that order, under the names the screen
// looks up.
constexpr uint32_t kBirthplaceColours[3] = {0xFF3A7D44, 0xFF2F5FA8, 0xFFB8862B};
std::string BirthplacePictures();
void WriteLoginFiles(const ScratchFolder& folder, const std::string& root);

}  // namespace zorvtest
