// The clipboard as the page's text fields use it: UTF-16 text in, the
// clipboard's code page 932 text out and back.
#pragma once

#include <string>

namespace layer::browser {

// False when the clipboard could not take the text.
bool CopyText(const std::u16string& text);
// The clipboard's text, empty when it holds none.
std::u16string PasteText();

}  // namespace layer::browser
