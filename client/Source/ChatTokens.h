// The text tokens of a line the player types ("<me>", "<t>", "<r>",
// "<p1>" to "<p3>", "<hp>", "<hpp>", "<tp>", "<tpp>", "<pos>"), expanded
// before the line goes anywhere.
#pragma once

#include <string>

// The line with every "%" doubled (so that it can pass a printf-style
// formatter unchanged) and each token replaced; a "<" that begins no token
// stays as typed.
std::u16string ExpandChatTokens(const std::u16string& text);
