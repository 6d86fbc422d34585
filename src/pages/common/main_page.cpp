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
