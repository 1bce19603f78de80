// Where the sample data sends the client and where the loopback servers of a
// local run listen: the status service (message 1000 of the second message
// table names it), the master server of the one world it lists (on the
// client's master port) and the game server the master server binds rooms
// to. The master server has an address of its own because the client turns
// "127.0.0.1" into this machine's first address.
#pragma once

namespace sample {

constexpr const char* kStatusHost = "127.0.0.1";
constexpr int kStatusUdpPort = 11098;
constexpr int kStatusTcpPort = 11099;
constexpr const char* kMasterHost = "127.0.0.2";
constexpr int kMasterPort = 11100;
constexpr const char* kGameHost = "127.0.0.1";
constexpr int kGamePort = 11101;
// The account the loopback master server accepts.
constexpr const char* kAccount = "player";
constexpr const char* kPassword = "zorv";

}  // namespace sample
