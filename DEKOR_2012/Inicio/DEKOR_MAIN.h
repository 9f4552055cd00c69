#pragma once
// Start-up of the main program.
class QMainWindow;

namespace DEKOR_MAIN {

// Installs the windowed message service and shows the main window; the caller runs the event loop.
void Main();

// The main window once Main has run, else null.
QMainWindow* Mdi();

// Closes and releases the main window; before the application object goes.
void End();

} // namespace DEKOR_MAIN
