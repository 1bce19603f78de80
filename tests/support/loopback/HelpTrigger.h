// The loopback game server's help trigger (312): the guide is asked to
// explain a page of a page file.
#pragma once

#include <cstdint>
#include <vector>

namespace loopback {

// The page file the local run's server asks the guide for after the first walk.
constexpr uint32_t kFieldHelpPage = 1;

// Message 312 (28 bytes): 12 the requester, 16 a word that must be 0, 20 the
// page-file number, 24 the page index.
std::vector<uint8_t> HelpTriggerMessage(uint32_t dwRequester, uint32_t dwPageFile, uint32_t dwIndex);

}  // namespace loopback
