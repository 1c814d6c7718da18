// The window of the start-up benchmark: the editor's window shown in the current
// folder (a game folder), quitting once the event loop is idle. It links only the
// program's own libraries, so that it loads the same shared libraries as the
// program itself, and nothing that the benchmark or the tests need.
//
// Usage: startup_window PICTURE   (PICTURE 1 to 3: the welcome picture it shows)

#include "window/TAMain.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>

int main(int argc, char **argv)
{
    const int picture = argc > 1 ? std::atoi(argv[1]) : 1;
    QApplication app(argc, argv);
    // The welcome pictures differ in what drawing them costs: each is measured in turn.
    TAMain::setWelcomePictureChooser([picture] { return picture - 1; });
    TAMain window;
    window.show();
    // A zero timer fires once the queued events of the start are handled.
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
