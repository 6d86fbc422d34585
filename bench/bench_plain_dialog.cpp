// The reference of the start, close and memory probes: a plain Qt dialog
// with a label and a button, built and linked as they are, measured the
// same way:
//   bench_plain_dialog paint|close|memory
// paint: the time from the launch (TENVORA_BENCH_T0) to its first paint;
// close: at its first paint it is asked to close, and prints what
// bench_close_session prints; memory: VmRSS and VmHWM at its first paint.

#include "bench_support.h"
#include "probe_output.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const char *mode = argc > 1 ? argv[1] : "paint";
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("登录"), &dialog));
    auto *button = new QPushButton(QStringLiteral("确定"), &dialog);
    QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(button);

    qint64 requested = 0;
    bool painted = false;
    const QObject *shown = &dialog;
    watchEvents([&](QObject *receiver, QEvent *event) {
        if (receiver != shown)
            return;
        if (event->type() == QEvent::Hide && requested)
            printProbe("close hidden ms", double(realtimeNs() - requested) / 1e6);
        if (event->type() != QEvent::Paint || painted)
            return;
        painted = true;
        if (std::strcmp(mode, "paint") == 0) {
            printProbe("painted ms", msSinceLaunch());
            endProbe();
        }
        if (std::strcmp(mode, "memory") == 0) {
            printProbe("resident MB", residentMb());
            printProbe("peak MB", peakResidentMb());
            endProbe();
        }
        QTimer::singleShot(0, &dialog, [&] {
            requested = realtimeNs();
            printProbe("close requested at ms", msSinceLaunch());
            dialog.close();
        });
    });
    dialog.show();
    return app.exec();
}
