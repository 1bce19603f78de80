// A wide text formatted by the wide printf rules (%s takes a wide text)
// through a buffer of 2048 units: a longer result is cut to 2047.
#pragma once

#include <string>

std::u16string FormatWString(const char16_t* pszFormat, ...);
