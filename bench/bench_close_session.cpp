// The close of the real program after a session that changed data, as
// the user sees it:
//   bench_close_session
// in the folder of a Data.dx it may change. It starts as the program does,
// logs in through the login dialog, changes a house's remark on the house
// page and saves it, then asks the window to close. It prints when the
// request came (in milliseconds since the launch, see probe_output.h) and
// how long the window stayed visible after it; run.sh times the end of
// the process.

#include "core/data_module.h"
#include "pages/registers/house_page.h"
#include "probe_output.h"
#include "program_session.h"
#include "window/main_form.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

constexpr int housePage = 1;

void changeAHouse(TMFormX12 &window, TDM1 &dm)
{
    window.SetLVButton(housePage);
    HousePage &houses = *window.TabSheet3;
    const QString remark = QStringLiteral("关闭前 %1").arg(realtimeNs());
    houses.DBGridEh2DblClick();
    houses.Edit23->setText(remark);
    houses.BitBtn3Click();
    if (dm.houseRegister().field(QStringLiteral("备注")).asString() != remark)
        failProbe(QStringLiteral("the house's remark was not saved"));
}

} // namespace

int main(int argc, char **argv)
{
    qint64 requested = 0;
    bool hidden = false;
    const int status = runProgram(argc, argv, [&requested, &hidden](TMFormX12 &window, TDM1 &dm) {
        logInWhenAsked(window, [&window, &dm, &requested] {
            changeAHouse(window, dm);
            // From the event loop, as a click on the close area comes.
            QTimer::singleShot(0, &window, [&window, &requested] {
                requested = realtimeNs();
                printProbe("close requested at ms", msSinceLaunch());
                window.close();
            });
        });
        const QObject *main = &window;
        watchEvents([main, &requested, &hidden](QObject *receiver, QEvent *event) {
            if (requested && !hidden && receiver == main && event->type() == QEvent::Hide) {
                hidden = true;
                printProbe("close hidden ms", double(realtimeNs() - requested) / 1e6);
            }
        });
    });
    if (!hidden)
        failProbe(QStringLiteral("the program ended (status %1) without the close asked for").arg(status));
    return status;
}
