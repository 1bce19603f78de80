/*
 * Answers from the loaded pictures first, then from the failed addresses, and only then reads and
 * decodes the file.
 */
#include "ImageStore.h"

#include "Address.h"
#include "Dom.h"

namespace layer::browser {

const d3dx9::Picture* ImageStore::Find(const std::string& src) {
  const auto loaded = m_loaded.find(src);
  if (loaded != m_loaded.end()) return &loaded->second;
  if (src.empty() || m_failed.contains(src)) return nullptr;
  std::string bytes;
  d3dx9::Picture picture;
  if (!ReadLocalFile(ResolveAddress(Utf16(src), m_location), bytes) ||
      FAILED(d3dx9::DecodePicture({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, picture,
                                  false))) {
    m_failed.insert(src);
    return nullptr;
  }
  // Map nodes do not move, so returned pointers stay valid while later images are added.
  return &m_loaded.emplace(src, std::move(picture)).first->second;
}

}  // namespace layer::browser
