#pragma once
// Keeps the main window usable whatever the settings file says of its bounds: never
// larger than the screen it is on, and its title bar on a screen, so the user can
// always reach it, move it and close it.
#include "core/TdMainLink.h"

#include <QList>
#include <QRect>

// The frame the window manager puts round the window: a title bar above it and a thin
// border on the other sides. The stored size is the window's own, without the frame,
// and its corner is the frame's; the fit leaves the frame this much room.
constexpr int kTitleBarReach = 32;
constexpr int kFrameBorder = 8;

// `areas` is the part of each screen windows may take, the primary screen's first. The
// window takes the screen its title bar is on the most (the primary one when it is on
// none): with its frame it is at most as large as that screen, and it moves in until
// its whole title bar is there. A Left or Top of -1 (centred on the primary screen)
// stays as it is.
TWindowBounds FitWindowToScreens(TWindowBounds bounds, const QList<QRect>& areas);
