/*
 * Sends each message through the box installed for its kind, kept in one function-local static,
 * and falls back to a QMessageBox when that member is empty; install() replaces all three members
 * at once, so a later call can also clear one.
 */
#include "platform/ui/user_message.h"

#include <QMessageBox>
#include <QPushButton>

namespace userMessage {

namespace {

Boxes &installed()
{
    static Boxes boxes;
    return boxes;
}

} // namespace

void install(Boxes boxes)
{
    installed() = std::move(boxes);
}

void tell(QWidget *parent, const QString &title, const QString &text)
{
    if (installed().tell) {
        installed().tell(text);
        return;
    }
    QMessageBox::information(parent, title, text);
}

bool ask(QWidget *parent, const QString &title, const QString &text, bool safeIsNo)
{
    if (installed().ask)
        return installed().ask(text, safeIsNo);
    // safeIsNo only moves the default button, so Enter gives 否; any answer but 是 gives false.
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                 safeIsNo ? QMessageBox::No : QMessageBox::Yes)
           == QMessageBox::Yes;
}

Choice choose(QWidget *parent, const QString &title, const QString &text, const QString &first,
              const QString &second)
{
    if (installed().choose)
        return installed().choose(text, first, second);
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton *firstButton = box.addButton(first, QMessageBox::AcceptRole);
    QPushButton *secondButton = box.addButton(second, QMessageBox::DestructiveRole);
    box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(firstButton);
    box.exec();
    if (box.clickedButton() == firstButton)
        return Choice::First;
    // Any button other than the two given captions, 取消 among them, gives Cancel.
    return box.clickedButton() == secondButton ? Choice::Second : Choice::Cancel;
}

} // namespace userMessage
