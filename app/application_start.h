#pragma once

#include <QApplication>
#include <memory>

namespace app {

// The window's application, made only once the command line needs a window: when Qt finds no
// display for it, the program says so in one line and exits with status 1 instead of aborting.
std::unique_ptr<QApplication> startApplication(int& argc, char** argv);

}  // namespace app
