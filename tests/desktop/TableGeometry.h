#pragma once

#include "desktop/DesktopGame.h"
#include "table/SLayout.h"

class STable;

// Where the game lays its table out in a desktop window, for tests and benchmarks that click
// its cards with the real mouse.
namespace desktoptest {

// The table's geometry in the window's current size, as the game computes it: the design
// height 1280 with the width of the window's shape, the table area of the scene's layout less
// its top bar. visibleWidth, when given, receives that design width.
SLayout tableGeometry(const DesktopGame& game, float* visibleWidth = nullptr);

// The middle of a pile's card at index (0: the top card; the pile's spot when it is empty), in
// window pixels.
void cardPixel(const DesktopGame& game, const STable& table, int pile, int index, int& x, int& y);

} // namespace desktoptest
