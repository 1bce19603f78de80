// Fuzz target: the XML reader's parse and the document-order walk over its tree.
#include "Sys_CChunkFile.h"
#include "Sys_CXml.h"
#include "Sys_CustomAssert.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  std::u16string text(size / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  qvk::CXml xml;
  if (!xml.Parse(text.c_str())) return 0;
  for (qvk::CNXML_Tag* pTag = xml.m_pRoot; pTag != nullptr && !pTag->m_bTerminate;) {
    pTag = qvk::CChunkFile::NextTag(pTag);
  }
  return 0;
}
