#pragma once
#include <QString>

// What the message box and the login give back.
enum MsgAnswer : int {
    MsgNone = 0, // 否, Escape, the close area; a login given up
    MsgYes = 6,  // 是, 确定, Enter; a login that succeeded
    MsgNo = 7,   // the second of three answers, where 取消 stands beside it
};

// The system's own message box, in the skin of its windows. "\r" in a
// text breaks the line. Both return only when the box has closed.

// One button "确定": 6 for 确定, Enter or Escape; 0 when closed through
// the close area.
int MsgInfo(const QString &text);
// "是" and "否": 6 for 是 or Enter; 0 for 否, Escape or the close area.
int MsgConfirm(const QString &text);
// A question whose safe answer is 否 (overwriting a file), under the title
// "提示": 6 for 是 only; 否, Enter, Escape and the close area give 0.
int MsgQuestionDefaultNo(const QString &text);
// Three answers under the title "提示", for an edit that is open: the
// first (保存, or 是) gives 6, the second (不保存, or 否) 7; 取消, Escape
// and the close area give 0 and should leave everything as it was. Enter
// presses the first.
int MsgYesNoCancel(const QString &text, const QString &yes = QStringLiteral("是"),
                   const QString &no = QStringLiteral("否"));
// Whether to save the typed changes of an edit that is about to end.
int MsgSaveChanges(const QString &text);
