// The game-server link's dispatch manager. The client registers no handler,
// so every received message goes on to the receive switch and every sent one
// leaves unchanged; the base's trace operations stay empty.
#pragma once

#include <NF1_CNetPacketDispatchManager.h>

class CNNetPacketDispatchManagerClToGs : public qvk::CNNetPacketDispatchManager {};
