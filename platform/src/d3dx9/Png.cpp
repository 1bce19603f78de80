// PNG through libpng's simplified interface.
#include "Picture.h"

#include <png.h>

#include <cstring>

namespace layer::d3dx9 {
namespace {

// DecodePng passes the format libpng found in the file, before it asks for BGRA output, so the
// result describes the file and not the decoded pixels. The colour map flag is tested first
// because a mapped image can carry the other flags too.
D3DFORMAT FormatOf(png_uint_32 format) {
  if (format & PNG_FORMAT_FLAG_COLORMAP) return D3DFMT_P8;
  if (!(format & PNG_FORMAT_FLAG_COLOR)) return (format & PNG_FORMAT_FLAG_ALPHA) ? D3DFMT_A8L8 : D3DFMT_L8;
  return (format & PNG_FORMAT_FLAG_ALPHA) ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
}

// Reads a paletted image's indices and colour map; the pixels are expanded.
bool ReadIndexed(png_image& image, Picture& picture) {
  // BGRA applies to the map's entries; the pixels stay one-byte indices, so map takes four bytes
  // an entry.
  image.format = PNG_FORMAT_BGRA_COLORMAP;
  std::vector<uint8_t> indices(PNG_IMAGE_SIZE(image));
  std::vector<uint8_t> map(PNG_IMAGE_COLORMAP_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, indices.data(), 0, map.data())) return false;
  picture.palette.resize(image.colormap_entries);
  for (size_t i = 0; i < picture.palette.size(); ++i) {
    const uint8_t* e = &map[i * 4];
    // The bytes come as blue, green, red, alpha, while a PALETTEENTRY runs red, green, blue,
    // flags. The flags byte carries alpha here.
    picture.palette[i] = {e[2], e[1], e[0], e[3]};
  }
  picture.Allocate();
  for (size_t i = 0; i < indices.size(); ++i) {
    // An index past the map's end gives 0, transparent black, instead of reading outside the
    // palette.
    picture.argb[i] = indices[i] < picture.palette.size() ? PaletteArgb(picture.palette[indices[i]]) : 0;
  }
  return true;
}

}  // namespace

bool IsPng(Bytes file) {
  return file.Has(0, 8) && png_sig_cmp(file.data, 0, 8) == 0;
}

HRESULT DecodePng(Bytes file, Picture& picture, bool infoOnly) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data, file.size)) return D3DXERR_INVALIDDATA;
  picture.fileFormat = D3DXIFF_PNG;
  picture.format = FormatOf(image.format);
  bool ok = picture.SetSize(image.width, image.height);
  if (ok && !infoOnly) {
    if (image.format & PNG_FORMAT_FLAG_COLORMAP) {
      ok = ReadIndexed(image, picture);
    } else {
      image.format = PNG_FORMAT_BGRA;  // little-endian ARGB words
      picture.Allocate();
      ok = png_image_finish_read(&image, nullptr, picture.argb.data(), 0, nullptr) != 0;
    }
  }
  // Releases the read state libpng still holds when just the header was wanted or SetSize refused
  // the size.
  png_image_free(&image);
  return ok ? S_OK : D3DXERR_INVALIDDATA;
}

bool EncodePng(const Picture& picture, std::vector<uint8_t>& file) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = picture.width;
  image.height = picture.height;
  image.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  // The first pass has no buffer and works out the encoded size; the second writes into a buffer
  // of that size and sets size to the bytes used.
  if (!png_image_write_get_memory_size(image, size, 0, picture.argb.data(), 0, nullptr)) return false;
  file.resize(size);
  const bool ok =
      png_image_write_to_memory(&image, file.data(), &size, 0, picture.argb.data(), 0, nullptr) != 0;
  file.resize(ok ? size : 0);
  return ok;
}

}  // namespace layer::d3dx9
