// The client's sample data: the static data files made with the test-support
// writers (generated texts and tables), enough for a start-up to complete,
// the sample field map (map/town.mpd, .mpi and .bnd), the title screens' skins, the
// characters' pictures and the opening movie
// (resource/mop.dat), the footprint package and the balloon frames.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zorvtest {
struct Sms2Message;
}  // namespace zorvtest

// The status service the sample data names (message 1000 of the second
// message table): host, a colon and the UDP port, a comma and the TCP port.
std::u16string SampleStatusAddress();

// Writes <run folder>/data unless it exists, naming the status service given
// (the loopback one when empty); false with the reason when the files cannot
// be written.
bool WriteSampleData(const std::filesystem::path& runFolder, std::string& error,
                     const std::u16string& statusAddress = {});

