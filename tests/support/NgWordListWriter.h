// Writes NG-word lists (resource/dataf01.dat ... dataf09.dat) for tests and
// sample data: 2 zero bytes, the SHA-1 of the data, then the data
// enciphered with Blowfish: entries {u16 length, the word's UTF-16 units
// scrambled}, padded with zeros to whole 8-byte blocks.
#pragma once

#include <string>
#include <vector>

namespace zorvtest {

// The lists' key: the code page 932 text of the filter key.
std::string NgWordListKey();
// The list's bytes; the words are given plain.
std::string BuildNgWordList(const std::vector<std::u16string>& words,
                            const std::string& key = NgWordListKey());
// The same from the deciphered data as it stands (for damaged entries).
std::string BuildNgWordListData(std::string data, const std::string& key = NgWordListKey());

}  // namespace zorvtest
