// The report text the tools build: each tool gives AppendReport (the checker
// keeps the text, the options tool drops it); every formatted line goes
// through FormatToString.
#pragma once

#include <cstddef>
#include <string>

// Appends a zero-terminated text to the report; the report's new length.
size_t AppendReport(const char* text);

// printf-style formatting into a 2,048-byte buffer: a longer result is cut
// to its first 2,047 characters.
std::string FormatToString(const char* format, ...) __attribute__((format(printf, 1, 2)));
