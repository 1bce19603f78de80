// Whole files through the platform's file functions (paths in the game's
// full-path form).
#pragma once

#include <win32.h>

#include <string>
#include <vector>

// The file's bytes; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& strPath, std::vector<BYTE>& bytes);
// The bytes as the file's whole content, replacing an earlier file; false on failure.
bool WriteWholeFile(const std::string& strPath, const std::string& bytes);
// The same, written to a temporary file beside it that then takes its name,
// so that a failed write leaves the earlier file as it was.
bool ReplaceWholeFile(const std::string& strPath, const std::string& bytes);
