#pragma once
#include "c_api_reader.h"
#include "core/data_module.h"
#include "window/main_form.h"

#include <QApplication>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// The program's application object, on the offscreen platform.
class OffscreenApplication : public QApplication {
public:
    OffscreenApplication(int &argc, char **argv);
};

// The real main window, offscreen, logged in as 张三 with the given rights,
// its lists open, on a copy of the large file from the folder named on the
// command line (the current folder without one), so that what a benchmark
// writes leaves the original alone; and beside it the engine's C API on the
// same copy with the same page cache. The copy's temporary folder is the
// current folder. `beforeLogin` may add to the copy first.
class WindowBench {
public:
    WindowBench(int &argc, char **argv, int userRights, const std::function<void(TDM1 &)> &beforeLogin = {});

    OffscreenApplication app;
    QTemporaryDir work;
    // False when the file could not be copied (said on stderr): then
    // nobody logged in and there is no C API. Set before the data module
    // is made, which then finds the copy.
    const bool copied;
    TDM1 dm;
    TMFormX12 form;
    std::unique_ptr<CApiReader> capi;
};
