// Fuzz target: an NG-word list file loaded with the lists' key, then a text
// filtered with whatever words it gave.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Bas_GNStr.h"
#include "CWordFilter.h"
#include "Sys_CustomAssert.h"
#include "support/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  static const std::string key = qvk::NToString(u"ぬまのかぜふくこみちに");
  CWordFilter filter(u'*');
  if (filter.Load(fuzzsupport::WriteInputFile("in.dat", data, size).c_str(), key.c_str()) == 0) {
    std::u16string text;
    CTextScramble::Scramble(text, u"abc 悪口 xyz");
    std::u16string out;
    filter.Filter(out, text.c_str());
  }
  return 0;
}
