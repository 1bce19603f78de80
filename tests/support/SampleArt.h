// The sample data's own painted pictures (title, skins, field, characters),
// written over the test sets' plain ones once those are in place.
#pragma once

#include "Sms2Writer.h"

#include <string>
#include <vector>

class ScratchFolder;

namespace zorvtest {

void WriteSampleArt(const ScratchFolder& folder, const std::string& root);
// The texts the sample's screens show beside the tests' ones: the jobs'
// names and the character slots' captions; a number given twice takes these.
void AddSampleTexts(std::vector<Sms2Message>& messages);

}  // namespace zorvtest
