#pragma once
// Every help request of the program goes through here, to the context's help handler;
// without one (tests that do not listen, programs without help) a request does nothing.
#include <functional>

class QObject;

void ShowHelpContext(int context);

// F1 in the window (a widget or a window that is one) runs `help`, as its Help button
// does; the window owns the key.
void InstallHelpKey(QObject* window, std::function<void()> help);
