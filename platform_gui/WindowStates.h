#pragma once
// Maximise and minimise whether or not a window manager runs. Under one, the window system does them.
// On a bare X server (a station PC may run the programs so) nothing would happen, so the program does
// them itself: a maximised window fills its work area (beside the windows bar), and a minimised one is
// hidden. Restoring either, from wherever it comes (the window's restore, its windows-bar button, a
// group restore), gives back the earlier place and size, or shows the window again.
#include <Qt>

class QWidget;

namespace platform {

void MaximizeWindow(QWidget* window);
void MinimizeWindow(QWidget* window);

// A window manager runs on the program's display. Other platforms than X11 do these themselves and
// count as one. A test installs FakeWindowManager.
bool WindowManagerRuns();

class FakeWindowManager {
public:
    explicit FakeWindowManager(bool runs);
    ~FakeWindowManager();
    FakeWindowManager(const FakeWindowManager&) = delete;
    FakeWindowManager& operator=(const FakeWindowManager&) = delete;

    bool runs;

private:
    FakeWindowManager* previous_;
};

} // namespace platform
