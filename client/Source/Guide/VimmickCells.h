// How the guide book reads the cells of a row and the values of its markup:
// leading decimal numbers, texts, and 8-bit names of the system code page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace VimmickCells {

// The leading decimal number (after blanks, with a sign), held to the
// 32-bit range; 0 when there is none.
int32_t ParseInt(const std::u16string& text);
// The text in 8-bit form of the system code page; empty when it needs more
// than 259 bytes.
std::string ToNarrow(const std::u16string& text);
// a + b held to the 32-bit range.
int32_t Add(int32_t a, int32_t b);

// Cell c of the row: missing cells read as empty.
std::u16string Text(const std::vector<std::u16string>& row, size_t c);
int32_t Int(const std::vector<std::u16string>& row, size_t c);
std::string Narrow(const std::vector<std::u16string>& row, size_t c);

}  // namespace VimmickCells
