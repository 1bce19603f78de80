// The master-server link's dispatch manager; like the game-server link's, it
// holds no handler.
#pragma once

#include <NF1_CNetPacketDispatchManager.h>

class CNNetPacketDispatchManagerClToMs : public qvk::CNNetPacketDispatchManager {};
