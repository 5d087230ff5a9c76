#pragma once
// The chart renderer of the program and the command-line tool: Qt Charts
// in an off-screen graphics scene, recorded as vector items.
//
// Qt Charts is made of graphics widgets, which live on the application's
// main thread and need a QApplication. A fill on a worker thread therefore
// has each chart drawn on the main thread and waits for it
// (fill/main_thread_work.h); a fill on the main thread (the command-line
// tool) draws at once.

namespace sestava::chart {

// Makes charts drawable for the whole process; call once the application
// object exists. Calling it again changes nothing.
void installChartRenderer();

} // namespace sestava::chart
