#pragma once
#include "platform/report/page_output.h"
#include "platform/report/prepared_report.h"
#include "platform/report/report_template.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>

class Dataset;
class QPrinter;
class QWidget;
class ReportPreview;

// A band report: a template, the data links it reads (datasets under a
// name), the prepared pages, and printing. Knows fields and data links,
// nothing of what they hold.
//
// A template is checked against the links and functions the engine knows
// when it is loaded: set every data link and register every function
// before loading one.
class ReportEngine : public QObject {
    Q_OBJECT
public:
    explicit ReportEngine(QObject *parent = nullptr);
    ~ReportEngine() override;

    // Loads a template file. A missing file keeps the built-in layout and
    // is no error; a file that cannot be read as a template, is larger than
    // a template may be, or fails checkTemplate() keeps the built-in layout
    // too, and the result is a message naming the file and the reason.
    // Empty when all went well.
    QString loadFromFile(const QString &path);
    // Why the file of the last load was not used (the message loadFromFile
    // gave); empty when it was used or there was none.
    const QString &refusal() const { return refusal_; }
    // Why a template cannot be used with this engine: more pages, bands,
    // objects or text than a template may hold, sizes out of range,
    // expressions nested too deep, a master data band whose data link is
    // empty or not set here, an expression reading a link not set here or
    // calling a function neither built in (SUM, COUNT, PAGE#, TOTALPAGES#)
    // nor registered. Empty when it is sound. A designer checks with it
    // before it saves.
    QString checkTemplate(const report::ReportTemplate &layout) const;
    // Writes the template, whole or not at all; a message naming the file
    // when that fails. A file the last load refused is never lost: it is
    // first copied beside itself as "<file>.已损坏-yyyyMMdd-HHmmss" (never
    // deleted), `keptAs` gets that name, and nothing is written when the
    // copy fails.
    QString saveToFile(const QString &path, QString *keptAs = nullptr);
    const QString &fileName() const { return fileName_; }

    report::ReportTemplate &layout() { return template_; }
    const report::ReportTemplate &layout() const { return template_; }

    // Look-up by name in the template's tree; nullptr when there is none.
    report::ReportPage *findPage(const QString &name);
    report::Band *findBand(const QString &name);
    report::ReportObject *findObject(const QString &name);

    // A dataset the template reads under a name ("DB1"); none removes the
    // link. The engine reads its rows without moving its cursor. Texts find
    // links, fields and functions without regard to case; an expression
    // naming one that does not exist prints as written, brackets included
    // (a template file naming a link or function not set is not loaded).
    void setDataLink(const QString &name, Dataset *dataset);
    // The names of the data links, and the fields of one as its dataset
    // last read them (none before it was first opened).
    QStringList dataLinks() const;
    QStringList dataLinkFields(const QString &name) const;
    // A function templates may call on one value: [大写(<DB1."押金">)].
    using Function = std::function<QString(const QVariant &value)>;
    void registerFunction(const QString &name, Function function);

    // Runs the data through the layout into pages, replacing any earlier
    // result, and shows them in the assigned preview. `rowProgress` hears
    // of each row laid out and may stop there: nothing is then prepared
    // (an empty report) and the result is false.
    bool prepare(const report::PageProgress &rowProgress = {});
    const report::PreparedReport &prepared() const { return prepared_; }
    int pageCount() const { return int(prepared_.pages.size()); }

    // The embedded preview that shows prepared pages; none: showReport()
    // opens a preview window.
    void setPreview(ReportPreview *preview);
    ReportPreview *preview() const;
    // Shows the prepared report: in the assigned preview, or in a modal
    // preview window (returns when it closes).
    void showReport();

    // Prints the prepared report on the system's default printer. Without
    // a printer the user is offered to save a PDF instead. afterPrint is
    // emitted when the report went to paper or to a PDF, not when the user
    // declined. True when it did; false also when nothing is prepared or
    // the print check refused.
    bool print();
    // Prints as print() does, on the printer and with the number of copies
    // the user chooses first in the print dialog (the preview's "打印").
    // Declined there: nothing is printed, and false.
    bool printChoosingPrinter(QWidget *parent);
    // Asked by print() before anything else: a text says why the prepared
    // report must not be printed, and print() shows it as a warning and
    // prints nothing. Empty text, or no check: print.
    using PrintCheck = std::function<QString()>;
    void setPrintCheck(PrintCheck check);
    // Writes the prepared report to a PDF file; a message when that fails.
    QString exportPdf(const QString &path) const;
    // Told of each page print() puts out; false stops the print there. A
    // stopped print is thrown away whole (a PDF is not written) and print()
    // gives false without afterPrint. None: print() runs to the end. A
    // printer behind the system's spooler takes its pages whole once they
    // go out: `cannotStop` is told so first, and the print goes on to its
    // end whatever the progress answers.
    void setPageProgress(report::PageProgress progress, std::function<void()> cannotStop = {})
    {
        pageProgress_ = std::move(progress);
        outputCannotStop_ = std::move(cannotStop);
    }

    // The name offered for a PDF of this report: the template's, or 报表.pdf.
    QString suggestedPdfName() const;

    // Where print() prints, for every engine: a printer made ready to
    // print on, or none when there is no printer. Empty (the start): the
    // system's default printer. Tests hand a QPrinter that writes a PDF.
    using PrinterSource = std::function<std::unique_ptr<QPrinter>()>;
    static void setPrinterSource(PrinterSource source);
    // What print() does when there is no printer: the path of a PDF file to
    // write instead, or empty when the user declines. Empty (the start):
    // the user is asked, then chooses the file in a save dialog.
    using NoPrinterFallback = std::function<QString()>;
    static void setNoPrinterFallback(NoPrinterFallback fallback);
    // The print dialog of printChoosingPrinter(), for every engine: it
    // sets the printer and the copies on `printer` (made ready as for
    // print()) and gives false when the user declines. Empty (the start):
    // the system's print dialog. Tests answer it without a window.
    using PrinterChoice = std::function<bool(QPrinter &printer, QWidget *parent)>;
    static void setPrinterChoice(PrinterChoice choice);

    // The words of this report's program, where the engine's own speak of
    // "报表": the question when there is no printer (true: save a PDF
    // instead), and the notice that says where a PDF was saved, by print()
    // without a printer and by the preview's "保存为PDF". Unset: the
    // engine's own boxes.
    using NoPrinterQuestion = std::function<bool()>;
    void setNoPrinterQuestion(NoPrinterQuestion question) { noPrinterQuestion_ = std::move(question); }
    using PdfSavedNotice = std::function<void(const QString &path)>;
    void setPdfSavedNotice(PdfSavedNotice notice) { pdfSavedNotice_ = std::move(notice); }
    // Tells where the PDF went, once it was written.
    void tellPdfSaved(const QString &path) const;

signals:
    void afterPrint();
    void reportPrepared();

private:
    bool printOn(QWidget *parent, bool choosePrinter);
    QString loadedFrom(const QString &path);
    // The refused file copied aside; a message when that fails.
    QString keepRefusedFile(const QString &path, QString *keptAs) const;

    NoPrinterQuestion noPrinterQuestion_;
    PdfSavedNotice pdfSavedNotice_;
    report::ReportTemplate template_;
    QString fileName_;
    QString refusal_;
    std::map<QString, Dataset *> links_;
    std::map<QString, Function> functions_;
    PrintCheck printCheck_;
    report::PageProgress pageProgress_;
    std::function<void()> outputCannotStop_;
    report::PreparedReport prepared_;
    QPointer<ReportPreview> preview_;
};
