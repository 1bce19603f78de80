// The copy of a text to the clipboard, which the assertion handler uses for
// its reports.
#pragma once

namespace qvk {

// Puts 8-bit text (code page 932) on the clipboard as CF_TEXT; does nothing
// when the clipboard cannot be opened.
void NCopyToClipboard(const char* text);

}  // namespace qvk
