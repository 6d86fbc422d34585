/*
 * Gates master-data edits on one rights bit, and runs the shared leave-an-edit dialogue through
 * each page's virtual hooks.
 */
#include "pages/common/main_page.h"

#include "core/app_state.h"
#include "core/rights.h"
#include "dialogs/message_box.h"

bool CheckXGQX(const AppState &state)
{
    if (state.UserRights & rights::ManageMasterData)
        return true;
    MsgInfo(QStringLiteral("您没有修改权限！"));
    return false;
}

bool MainPage::leaveOpenEdit()
{
    if (!isEditingRecord())
        return true;
    if (!hasTypedChanges()) {
        giveUpOpenEdit();
        return true;
    }
    // Yes returns the save's outcome, so a failed save keeps the edit open; any answer other than
    // Yes or No leaves everything as it was.
    switch (MsgSaveChanges(QStringLiteral("【") + editSubject() + QStringLiteral("】已修改，尚未保存。\r是否保存?"))) {
    case MsgYes:
        return saveOpenEdit();
    case MsgNo:
        giveUpOpenEdit();
        return true;
    default:
        return false;
    }
}
