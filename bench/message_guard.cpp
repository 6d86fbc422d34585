// Linked into every benchmark: a message box would wait for an answer that
// nobody gives, so the first one ends the benchmark at once, naming it.
// Installed when the application object is made, before any code of the
// program runs. The program's own messages come through its answerer
// hook; the dialogs of Qt itself, and any skinned message box shown past
// the hook, are caught when they are about to show.

#include "dialogs/login_panel.h"
#include "dialogs/message_seam.h"
#include "dialogs/msg_form.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void endOn(const QString &text)
{
    std::fflush(stdout);
    std::fprintf(stderr, "message box: %s\n", qPrintable(QString(text).replace(QLatin1Char('\r'), QLatin1Char(' '))));
    std::fflush(stderr);
    // Nothing more of the program may run: its next step could wait too.
    std::_Exit(3);
}

// Qt's dialogs that wait for the user's answer.
constexpr const char *askingDialogs[] = {"QMessageBox", "QErrorMessage", "QInputDialog", "QFileDialog",
                                         "QColorDialog", "QFontDialog", "QAbstractPrintDialog", "QPageSetupDialog"};

class ModalMessageWatch : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        if (const auto *box = qobject_cast<QMessageBox *>(watched))
            endOn(box->text());
        // The login is the one use of the skinned box that is no message.
        if (const auto *form = qobject_cast<TMsgForm1 *>(watched); form && form->Panel2->isHidden())
            endOn(form->Label1->text());
        for (const char *dialog : askingDialogs)
            if (watched->inherits(dialog))
                endOn(QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(dialog),
                                                      static_cast<QWidget *>(watched)->windowTitle()));
        return false;
    }
};

void installMessageGuard()
{
    setMessageAnswerer([](const QString &, const QString &text) -> int { endOn(text); });
    static ModalMessageWatch watch;
    QCoreApplication::instance()->installEventFilter(&watch);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installMessageGuard)
