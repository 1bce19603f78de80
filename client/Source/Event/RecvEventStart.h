// The game server's event start (message 207).
#pragma once

#include <cstddef>
#include <cstdint>

// Starts the named script for the actor; a start that fails is told to the
// player ("Script:<name>") and to the server (an end report of five zeros).
void RecvEventStart(const uint8_t* pMsg, size_t uSize);
