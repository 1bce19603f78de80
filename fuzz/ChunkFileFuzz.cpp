// Fuzz target: chunk files in both forms, walked with every reading call.
#include "Sys_CChunkFile.h"
#include "Sys_CustomAssert.h"
#include "support/FuzzFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Walks an open chunk file by peeking at the next item and choosing the call by its kind. Chunks
// are entered on even steps and skipped on odd ones; data is tried as int, float, dword, vector
// and string until a reader returns 1, with Next() as the fallback. The step limit ends the walk
// whatever the input holds. The entry point runs it over the same file opened as binary and as
// text.
void Walk(qvk::CChunkFile& file) {
  for (int step = 0; step < 4096; ++step) {
    WORD id = 0;
    char16_t name[64] = {};
    int kind = file.Peek(&id, name, 64);
    if (kind <= 0) return;
    if (kind == qvk::NCHUNK_KIND_OPEN) {
      step % 2 ? file.SkipChunk() : file.EnterChunk(id, name);
    } else if (kind == qvk::NCHUNK_KIND_CLOSE) {
      file.LeaveChunk(id, name);
    } else {
      int i;
      float f;
      DWORD dw;
      qvk::CNVec2 v;
      char s[16];
      WORD seq;
      int next;
      if (file.ReadDataInt(id, name, &i, &seq, &next) == 1) continue;
      if (file.ReadDataFloat(id, name, &f, &seq, &next) == 1) continue;
      if (file.ReadDataDword(id, name, &dw, &seq, &next) == 1) continue;
      if (file.ReadDataVec2(id, name, &v, &seq, &next) == 1) continue;
      if (file.ReadDataString(id, name, s, sizeof s, &seq, &next) == 1) continue;
      file.Next();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  const std::string path = fuzzsupport::WriteInputFile("in.chunk", data, size);

  DWORD magic = 0;
  // The input supplies its own expected magic; from the two bytes 41 42 it becomes 0x4241, the
  // upper bytes staying zero.
  std::memcpy(&magic, data, size < 4 ? size : 4);
  qvk::CChunkFile binary(false);
  if (binary.Open(path.c_str(), magic, nullptr) == qvk::NCHUNK_OK) Walk(binary);

  qvk::CChunkFile text(true);
  if (text.Open(path.c_str(), 0, u"R") == qvk::NCHUNK_OK) Walk(text);
  return 0;
}
