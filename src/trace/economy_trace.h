// The economy part of the progress trace: the current player's money, purchases and planted articles,
// what the shop lists in its mode (an article the money cannot pay marked "off"), the tip its list shows and
// what the laboratory offers.
#pragma once

#include <string>

// Prints one line for each change since the last call, with the frame; the printer writes a trace line.
void TraceEconomy(long frame, void (*print)(long frame, const std::string& text));
