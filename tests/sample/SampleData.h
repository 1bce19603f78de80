// The client's sample data: the static data files made with the test-support
// writers (generated texts and tables), enough for a start-up to complete,
// and the sample field map (map/town.mpd, .mpi and .bnd).
#pragma once

#include <filesystem>
#include <string>

// Writes <run folder>/data unless it exists; false with the reason when the
// files cannot be written.
bool WriteSampleData(const std::filesystem::path& runFolder, std::string& error);
