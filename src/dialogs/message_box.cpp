/*
 * Each public routine picks a title, an icon and a set of buttons and hands them to one shared
 * helper. The helper first asks the installed answerer, and only when there is none builds a
 * TMsgForm1 over the current window. It then hides the login panel, shows the form modally and
 * returns its Tag. Questions hide 确定 and show 是 and 否, optionally with 否 as default or with a
 * third 取消; information hides 是 and 否.
 */
#include "dialogs/message_box.h"

#include "dialogs/login_panel.h"
#include "dialogs/message_seam.h"
#include "dialogs/msg_form.h"

#include <QPushButton>

#include <optional>

namespace {

enum class DefaultAnswer { First, No };

struct ThreeAnswers {
    QString yes, no;
};

int show(const QString &title, const QString &text, TMsgForm1::Icon icon,
         DefaultAnswer defaultAnswer = DefaultAnswer::First, const std::optional<ThreeAnswers> &three = {})
{
    // An installed answerer replaces the window entirely, for every routine here, and its number
    // is returned unchanged.
    if (const std::optional<int> answer = answerWithoutWindow(title, text))
        return *answer;
    TMsgForm1 form(TMsgForm1::defaultParent());
    form.setTitle(title);
    form.Panel2->hide();
    form.setMessage(text);
    form.setIcon(icon);
    if (icon == TMsgForm1::Icon::Question) {
        form.BitBtn3->hide();
        if (defaultAnswer == DefaultAnswer::No)
            form.makeDefault(form.BitBtn2);
        if (three)
            form.offerCancel(three->yes, three->no);
    } else {
        form.BitBtn1->hide();
        form.BitBtn2->hide();
    }
    // The close area only rejects, so closing there leaves Tag at its initial 0.
    form.exec();
    return form.Tag;
}

} // namespace

int MsgInfo(const QString &text)
{
    return show(QStringLiteral("提示"), text, TMsgForm1::Icon::Information);
}

int MsgConfirm(const QString &text)
{
    return show(QStringLiteral("确认"), text, TMsgForm1::Icon::Question);
}

int MsgQuestionDefaultNo(const QString &text)
{
    return show(QStringLiteral("提示"), text, TMsgForm1::Icon::Question, DefaultAnswer::No);
}

int MsgYesNoCancel(const QString &text, const QString &yes, const QString &no)
{
    return show(QStringLiteral("提示"), text, TMsgForm1::Icon::Question, DefaultAnswer::First, ThreeAnswers{yes, no});
}

// Gives 6 for 保存, 7 for 不保存 and 0 for 取消, Escape or the close area.
int MsgSaveChanges(const QString &text)
{
    return MsgYesNoCancel(text, QStringLiteral("保存"), QStringLiteral("不保存"));
}
