/*
 * Fills the platform's message boxes with lambdas over the program's routines and installs them,
 * so telling, yes/no questions and three-way choices all appear as TMsgForm1.
 */
#include "dialogs/program_messages.h"

#include "dialogs/message_box.h"
#include "platform/ui/user_message.h"

void installProgramMessages()
{
    userMessage::Boxes boxes;
    boxes.tell = [](const QString &text) { MsgInfo(text); };
    boxes.ask = [](const QString &text, bool safeIsNo) {
        // Only 是 counts as yes; 否, Escape and the close area all give false.
        return (safeIsNo ? MsgQuestionDefaultNo(text) : MsgConfirm(text)) == MsgYes;
    };
    boxes.choose = [](const QString &text, const QString &first, const QString &second) {
        switch (MsgYesNoCancel(text, first, second)) {
        case MsgYes: return userMessage::Choice::First;
        case MsgNo: return userMessage::Choice::Second;
        // 0 from 取消, Escape or the close area, and any other number, become Cancel.
        default: return userMessage::Choice::Cancel;
        }
    };
    userMessage::install(std::move(boxes));
}
