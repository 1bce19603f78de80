// JPEG through libjpeg-turbo. Its errors jump back to the call that started
// the work, so the jumping functions hold nothing that needs a destructor.
#include "Picture.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace layer::d3dx9 {
namespace {

// manager must stay first: info->err points at it, and JumpBack casts that pointer to the
// JumpError around it.
struct JumpError {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

// libjpeg requires that error_exit does not return; the jump makes setjmp yield 1 instead.
void JumpBack(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JumpError*>(info->err)->back, 1);
}

// Drops warnings and traces. Damage that libjpeg only warns about therefore does not fail the
// decode.
void Quiet(j_common_ptr, int) {}

// Reads the header, then (unless infoOnly) the pixels into picture.argb,
// which the caller has sized from the header through `size`.
bool ReadJpeg(jpeg_decompress_struct& info, Bytes file, Picture& picture, bool infoOnly) {
  jpeg_mem_src(&info, file.data, static_cast<unsigned long>(file.size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
  picture.format = info.num_components == 1 ? D3DFMT_L8 : D3DFMT_X8R8G8B8;
  if (!picture.SetSize(info.image_width, info.image_height)) return false;
  if (infoOnly) return true;
  // Must come after jpeg_read_header, which sets the default output, and before
  // jpeg_start_decompress, which acts on it. Grey files come out as four-byte pixels too, although
  // format says D3DFMT_L8.
  info.out_color_space = JCS_EXT_BGRA;  // little-endian ARGB words
  jpeg_start_decompress(&info);
  picture.Allocate();
  while (info.output_scanline < info.output_height) {
    // Decodes straight into the picture: a row of width words has the width * 4 bytes that
    // four-channel output fills.
    JSAMPROW row = reinterpret_cast<JSAMPROW>(&picture.At(0, info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  for (uint32_t& pixel : picture.argb) pixel |= 0xFF000000u;
  return true;
}

bool WriteJpeg(jpeg_compress_struct& info, const Picture& picture, unsigned char** out, unsigned long* size) {
  jpeg_mem_dest(&info, out, size);
  info.image_width = picture.width;
  info.image_height = picture.height;
  info.input_components = 4;
  // jpeg_set_defaults derives its settings from this, so it comes first; quality and sampling
  // change those defaults and so follow it.
  info.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  // Factors of 1 for all components keep the colour at full resolution; the defaults would halve
  // it.
  for (int i = 0; i < info.num_components; ++i)
    info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(
        reinterpret_cast<const JSAMPLE*>(&picture.argb[info.next_scanline * picture.width]));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  return true;
}

}  // namespace

bool IsJpeg(Bytes file) {
  return file.Has(0, 3) && file.data[0] == 0xFF && file.data[1] == 0xD8 && file.data[2] == 0xFF;
}

HRESULT DecodeJpeg(Bytes file, Picture& picture, bool infoOnly) {
  jpeg_decompress_struct info;
  JumpError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JumpBack;
  error.manager.emit_message = Quiet;
  picture.fileFormat = D3DXIFF_JPG;
  bool ok = false;
  jpeg_create_decompress(&info);
  // After a jump setjmp returns 1, so ReadJpeg is not run again, ok is still false, and the
  // destroy call below is reached as usual.
  if (setjmp(error.back) == 0) ok = ReadJpeg(info, file, picture, infoOnly);
  jpeg_destroy_decompress(&info);
  return ok ? S_OK : D3DXERR_INVALIDDATA;
}

bool EncodeJpeg(const Picture& picture, std::vector<uint8_t>& file) {
  jpeg_compress_struct info;
  JumpError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JumpBack;
  error.manager.emit_message = Quiet;
  unsigned char* out = nullptr;
  unsigned long size = 0;
  bool ok = false;
  jpeg_create_compress(&info);
  if (setjmp(error.back) == 0) ok = WriteJpeg(info, picture, &out, &size);
  jpeg_destroy_compress(&info);
  if (ok) file.assign(out, out + size);
  // jpeg_mem_dest allocates the buffer and leaves freeing it to the caller, so the bytes are
  // copied out first.
  std::free(out);
  return ok;
}

}  // namespace layer::d3dx9
