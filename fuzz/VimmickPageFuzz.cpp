// Fuzz target: one file read as a guide-book page file, and the texts and
// choices of its pages laid out as the balloon would.
#include <cstddef>
#include <cstdint>

#include "Gam_CNFileSys.h"
#include "Guide/CVimmickPageBook.h"
#include "Sys_CustomAssert.h"
#include "support/FuzzFiles.h"
#include "support/FuzzGuideText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  qvk::CNFileSys& fileSys = fuzzsupport::UseGuideFiles();
  fuzzsupport::WriteInputFile("Help/vpd0001.bcv", data, size);
  CVimmickPageBook book;
  if (!book.LoadPath(fileSys.GetFullPathString("Help/vpd0001.bcv"), 1)) return 0;
  for (size_t p = 0; p < book.GetPageCount(); ++p)
    for (const t_VMBFPageElement& e : book.GetPage(p).m_Elements)
      if (e.m_nKind == kElementText || e.m_nKind == kElementSelect) fuzzsupport::LayOut(e.m_Text, 288);
  return 0;
}
