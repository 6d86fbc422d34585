// The real program's memory, as the system counts it:
//   bench_login_memory
// in the folder of a Data.dx. It starts as the program does and logs in
// through the login dialog; then prints the process's resident memory
// (VmRSS) and its peak (VmHWM). Then it opens the report window from the
// bill page, lists the bills of the last twelve whole months by their
// rental dates, and prints both again.

#include "bench_support.h"
#include "lists/report/base_frame.h"
#include "lists/report/report_form.h"
#include "pages/bill/bill_page.h"
#include "platform/grid/data_grid.h"
#include "probe_output.h"
#include "program_session.h"
#include "window/main_form.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QButtonGroup>
#include <QDateTimeEdit>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int billPage = 0;
constexpr int byRentalDate = 1;

void printMemory(const char *resident, const char *peak)
{
    printProbe(resident, residentMb());
    printProbe(peak, peakResidentMb());
}

void listAYear(TReportForm1 &form)
{
    TBaseFrame &report = *form.frame();
    const QDate today = QDate::currentDate();
    const QDate thisMonth(today.year(), today.month(), 1);
    report.DateTimePicker1->setDate(thisMonth.addMonths(-12));
    report.DateTimePicker3->setDate(thisMonth.addDays(-1));
    report.RadioGroup1Items->button(byRentalDate)->setChecked(true);
    report.B_BitBtn4->click();
    QApplication::processEvents();
    report.DBGridEh1->viewport()->repaint();
    const int rows = report.DBGridEh1->model()->rowCount();
    if (rows == 0)
        failProbe(QStringLiteral("the report window listed no bills of the last twelve months"));
    printProbe("bills listed", rows);
    printMemory("resident after a year listed MB", "peak after a year listed MB");
    endProbe();
}

} // namespace

int main(int argc, char **argv)
{
    const int status = runProgram(argc, argv, [](TMFormX12 &window, TDM1 &) {
        logInWhenAsked(window, [&window] {
            printMemory("resident after login MB", "peak after login MB");
            window.SetLVButton(billPage);
            // The report window is modal: it is filled once it shows.
            watchEvents([](QObject *receiver, QEvent *event) {
                if (event->type() != QEvent::Show)
                    return;
                if (auto *form = qobject_cast<TReportForm1 *>(receiver)) {
                    QPointer<TReportForm1> shown = form;
                    QTimer::singleShot(0, form, [shown] { listAYear(*shown); });
                }
            });
            QTimer::singleShot(0, &window, [&window] { window.TabSheet1->BitBtn16Click(); });
        });
    });
    failProbe(QStringLiteral("the program ended (status %1) before the report window listed a year").arg(status));
}
