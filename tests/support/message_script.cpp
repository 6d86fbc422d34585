/*
 * Installs an answerer for the object's lifetime that records each message, runs whileShown, then
 * gives the next queued answer, or 6.
 */
#include "message_script.h"

#include "dialogs/message_seam.h"

MessageScript::MessageScript(QList<int> queued) : answers(std::move(queued))
{
    setMessageAnswerer([this](const QString &title, const QString &text) {
        titles << title;
        texts << text;
        if (whileShown)
            whileShown(text);
        return answers.isEmpty() ? 6 : answers.takeFirst();
    });
}

MessageScript::~MessageScript()
{
    setMessageAnswerer({});
}
