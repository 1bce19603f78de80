// The web pages the title screens and the play screen link to: their
// addresses are texts of the message table, not of the client.
#pragma once

#include <cstdint>

// Opens the address of message 2100 + index (index 0 to 8; any other takes
// 2100) with the system's web browser; failures are only logged.
void OpenWebPage(int32_t nIndex);
