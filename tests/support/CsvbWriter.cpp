/*
 * Serialises a table of text cells into a 32-byte head followed by the cells row by row, each
 * behind its 32-bit length. The version decides between UTF-16 units and narrow bytes, and the
 * cipher option decides whether the cell contents are encrypted; lengths stay readable either way.
 */
#include "CsvbWriter.h"

#include "Bas_GNStr.h"
#include "LeBytes.h"
#include "Sys_CNBlowFish.h"

namespace zorvtest {

namespace {

// A cell's stored bytes and its stored length (bytes or units).
std::string CellBytes(const std::u16string& text, bool wide, uint32_t* length) {
  std::string bytes;
  if (wide) {
    for (char16_t unit : text) {
      bytes += static_cast<char>(unit & 0xFF);
      bytes += static_cast<char>(unit >> 8);
    }
  } else {
    bytes = qvk::NToString(text);
  }
  *length = static_cast<uint32_t>(wide ? bytes.size() / 2 : bytes.size());
  return bytes;
}

}  // namespace

std::string BuildCsvb(const std::vector<std::vector<std::u16string>>& rows, const CsvbOptions& options) {
  const bool wide = options.version >= 2;
  std::string out(32, '\0');
  out.replace(0, 4, "CSVB");
  out[4] = static_cast<char>(options.version);
  out[5] = static_cast<char>(options.version >> 8);
  // The column count comes from the first row alone, so the other rows need the same number of
  // cells.
  PutLE32(out, 12, rows.empty() ? 0 : static_cast<uint32_t>(rows[0].size()));
  PutLE32(out, 16, static_cast<uint32_t>(rows.size()));
  PutLE32(out, 20, options.cipher);
  qvk::CNBlowFish cipher;
  cipher.SetKeyString("gravel pond");
  for (const auto& row : rows) {
    for (const std::u16string& text : row) {
      uint32_t length = 0;
      std::string bytes = CellBytes(text, wide, &length);
      if (options.cipher == 1 && !bytes.empty()) {
        // Blowfish works on 8-byte blocks, so the cell is zero-filled to the next multiple. Three
        // wide units are 6 bytes, stored as 8, and the length becomes 4 units, padding included.
        // Empty cells skip this and keep length 0.
        bytes.resize((bytes.size() + 7) / 8 * 8, '\0');
        cipher.Encrypt(bytes.data(), static_cast<uint32_t>(bytes.size()), bytes.data(),
                       static_cast<uint32_t>(bytes.size()));
        length = static_cast<uint32_t>(wide ? bytes.size() / 2 : bytes.size());
      }
      out.append(4, '\0');
      PutLE32(out, out.size() - 4, length);
      out += bytes;
    }
  }
  return out;
}

}  // namespace zorvtest
