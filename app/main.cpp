#include "app/Display.h"
#include "app/Startup.h"

#include <QApplication>
#include <QCoreApplication>

#include <memory>

int main(int argc, char *argv[])
{
    // Without a display a widgets application cannot start; the bus is served anyway.
    const bool display = DisplayAvailable();
    std::unique_ptr<QCoreApplication> application;
    if (display)
        application = std::make_unique<QApplication>(argc, argv);
    else
        application = std::make_unique<QCoreApplication>(argc, argv);
    return RunTessaran(*application, display);
}
