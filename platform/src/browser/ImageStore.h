// The images of one page: local image files read by the image readers on
// first use, each once; an address outside the machine, a missing file or
// one no reader knows gives no image (the page shows nothing there).
#pragma once

#include "d3dx9/Picture.h"

#include <map>
#include <set>
#include <string>

namespace layer::browser {

class ImageStore {
 public:
  // Relative addresses are taken from the folder of the page at `location`.
  explicit ImageStore(std::u16string location) : m_location(std::move(location)) {}

  // The image at the address (UTF-8, as the page writes it), or null.
  const d3dx9::Picture* Find(const std::string& src);

 private:
  std::u16string m_location;
  std::map<std::string, d3dx9::Picture> m_loaded;
  std::set<std::string> m_failed;
};

}  // namespace layer::browser
