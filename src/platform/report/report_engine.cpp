/*
 * Holds one report template, its data links and functions, and the last prepared pages, and drives
 * loading, saving, preparing, previewing and printing. Loading resets to the built-in template
 * first and keeps a file only after it parses and passes templateProblem against the current links
 * and functions. A refused load is remembered, so a later save over that file copies it aside
 * first. prepare feeds template and sources to layOut. printOn paints the result on a printer, or
 * writes a PDF when there is none.
 */
#include "platform/report/report_engine.h"

#include "platform/ui/print_stop.h"

#include "platform/dataset/dataset.h"
#include "platform/db/app_clock.h"
#include "platform/files/file_problem.h"
#include "platform/report/data_sources.h"
#include "platform/report/page_layout.h"
#include "platform/report/page_output.h"
#include "platform/report/pdf_dialog.h"
#include "platform/report/report_preview.h"
#include "platform/ui/print_stop.h"
#include "platform/report/report_preview_window.h"
#include "platform/report/template_check.h"
#include "platform/report/template_xml.h"
#include "platform/ui/user_message.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace {

// This hook and the two below are function-local statics, so one setting holds for every engine;
// each stays empty until its setter runs.
ReportEngine::PrinterSource &printerSource()
{
    static ReportEngine::PrinterSource source;
    return source;
}

ReportEngine::NoPrinterFallback &noPrinterFallback()
{
    static ReportEngine::NoPrinterFallback fallback;
    return fallback;
}

ReportEngine::PrinterChoice &printerChoice()
{
    static ReportEngine::PrinterChoice choice;
    return choice;
}

bool askPrinter(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("打印"));
    // Every page goes out; a range would print part of a receipt batch
    // and count it whole.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies);
    return dialog.exec() == QDialog::Accepted;
}

// The system's default printer; none when there is none. A bare QPrinter
// would quietly turn into a PDF writer without a file.
std::unique_ptr<QPrinter> defaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // No default printer gives null, which printOn takes as no printer.
    if (info.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!printer->isValid())
        return nullptr;
    return printer;
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

ReportEngine::ReportEngine(QObject *parent) : QObject(parent), template_(report::ReportTemplate::builtIn()) {}

ReportEngine::~ReportEngine() = default;

QString ReportEngine::loadFromFile(const QString &path)
{
    refusal_ = loadedFrom(path);
    return refusal_;
}

QString ReportEngine::loadedFrom(const QString &path)
{
    fileName_ = path;
    // Name and layout are reset first, so every failing path below leaves the built-in layout
    // under the new file name.
    template_ = report::ReportTemplate::builtIn();
    const QFileInfo info(path);
    QFile file(path);
    if (!info.exists())
        return QString();
    // A pipe or a device is never opened: reading one may wait for ever.
    QString cause = fileProblem::notARegularFile(path);
    if (cause.isEmpty())
        cause = fileProblem::open(file, QIODevice::ReadOnly);
    if (!cause.isEmpty())
        return QStringLiteral("报表格式文件“%1”无法打开（%2）。将使用内置格式。").arg(shown(path), cause);
    const auto damaged = [&path](const QString &reason) {
        return QStringLiteral("报表格式文件“%1”已损坏，无法读取（%2）。将使用内置格式。").arg(shown(path), reason);
    };
    // Never more than the limit is read, however large the file is or
    // grows meanwhile.
    const QByteArray bytes = file.read(report::largestTemplateFile + 1);
    // Reading one byte past the limit tells a file that is too large apart from one exactly at the
    // limit, without reading it all.
    if (bytes.size() > report::largestTemplateFile)
        return damaged(QStringLiteral("文件太大（%1 MB，最多%2 MB）")
                           .arg(QString::number(double(file.size()) / (1024 * 1024), 'f', 1),
                                QString::number(report::largestTemplateFile / (1024 * 1024))));
    QString problem;
    std::optional<report::ReportTemplate> read = report::readTemplate(bytes, &problem);
    if (!read)
        return damaged(problem);
    // The check uses the links and functions set at this moment, so a link set after loading
    // cannot rescue a refused file.
    problem = checkTemplate(*read);
    if (!problem.isEmpty())
        return damaged(problem);
    template_ = std::move(*read);
    return QString();
}

QString ReportEngine::checkTemplate(const report::ReportTemplate &layout) const
{
    return report::templateProblem(layout, report::DataSources(links_, functions_));
}

QString ReportEngine::saveToFile(const QString &path, QString *keptAs)
{
    if (keptAs)
        keptAs->clear();
    // QFileInfo equality compares file-system entries, so another spelling of the same path still
    // counts as the refused file.
    if (!refusal_.isEmpty() && QFileInfo(path) == QFileInfo(fileName_))
        if (const QString failed = keepRefusedFile(path, keptAs); !failed.isEmpty())
            return failed;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // leaves the old file as it was.
    QSaveFile file(path);
    QString cause = fileProblem::open(file, QIODevice::WriteOnly);
    if (cause.isEmpty())
        cause = fileProblem::writeAll(file, report::writeTemplate(template_));
    if (cause.isEmpty())
        cause = fileProblem::commit(file);
    if (!cause.isEmpty())
        return QStringLiteral("报表格式文件“%1”无法保存：%2").arg(shown(path), cause);
    // Saving over the loaded file clears the refusal, so the next save does not copy it aside
    // again.
    if (QFileInfo(path) == QFileInfo(fileName_))
        refusal_.clear();
    return QString();
}

QString ReportEngine::keepRefusedFile(const QString &path, QString *keptAs) const
{
    // A folder or a pipe under the name holds no layout to keep; the save
    // itself tells what stands in its way.
    if (!QFileInfo(path).isFile())
        return QString();
    // The copy sits beside the file: the path plus a marker and the current AppClock time, to the
    // second.
    const QString dated = path + QStringLiteral(".已损坏-") + AppClock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = dated;
    // Two saves in the same second find the first name taken and get -2, then -3 and so on.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = dated + QLatin1Char('-') + QString::number(n);
    if (const QString problem = fileProblem::copyWhole(path, aside); !problem.isEmpty())
        return QStringLiteral("报表格式文件“%1”没有保存：原来的文件不能另存为“%2”（%3），所以没有覆盖它。")
            .arg(shown(path), shown(aside), problem);
    if (keptAs)
        *keptAs = shown(aside);
    return QString();
}

report::ReportPage *ReportEngine::findPage(const QString &name)
{
    return report::findPage(template_, name);
}

report::Band *ReportEngine::findBand(const QString &name)
{
    return report::findBand(template_, name);
}

report::ReportObject *ReportEngine::findObject(const QString &name)
{
    return report::findObject(template_, name);
}

QStringList ReportEngine::dataLinks() const
{
    QStringList names;
    // Names come in the map's order, sorted by QString comparison, which is case-sensitive.
    for (const auto &[name, dataset] : links_)
        names << name;
    return names;
}

QStringList ReportEngine::dataLinkFields(const QString &name) const
{
    const auto link = links_.find(name);
    return link == links_.end() ? QStringList() : link->second->fieldNames();
}

void ReportEngine::setDataLink(const QString &name, Dataset *dataset)
{
    // A null dataset removes the link instead of storing null.
    if (dataset)
        links_[name] = dataset;
    else
        links_.erase(name);
}

void ReportEngine::registerFunction(const QString &name, Function function)
{
    functions_[name] = std::move(function);
}

bool ReportEngine::prepare(const report::PageProgress &rowProgress)
{
    bool stopped = false;
    // layOut replaces the earlier pages even when stopped, and reportPrepared is emitted either
    // way, so a preview shows the emptied report.
    prepared_ = report::layOut(template_, report::DataSources(links_, functions_), rowProgress, &stopped);
    emit reportPrepared();
    return !stopped;
}

void ReportEngine::setPreview(ReportPreview *preview)
{
    // preview_ is a QPointer, so a destroyed preview reads as none and showReport opens a window
    // instead.
    preview_ = preview;
    if (preview)
        preview->setReport(this);
}

ReportPreview *ReportEngine::preview() const
{
    return preview_;
}

void ReportEngine::showReport()
{
    if (preview_) {
        preview_->setReport(this);
        return;
    }
    ReportPreviewWindow window(this, QApplication::activeWindow());
    window.exec();
}

QString ReportEngine::suggestedPdfName() const
{
    // completeBaseName drops only the last suffix: "sales.v2.xml" gives "sales.v2.pdf"; no file
    // name gives 报表.pdf.
    const QString base = QFileInfo(fileName_).completeBaseName();
    return (base.isEmpty() ? QStringLiteral("报表") : base) + QStringLiteral(".pdf");
}

bool ReportEngine::print()
{
    return printOn(QApplication::activeWindow(), false);
}

bool ReportEngine::printChoosingPrinter(QWidget *parent)
{
    return printOn(parent ? parent : QApplication::activeWindow(), true);
}

bool ReportEngine::printOn(QWidget *parent, bool choosePrinter)
{
    if (printCheck_) {
        if (const QString refused = printCheck_(); !refused.isEmpty()) {
            userMessage::tell(parent, QStringLiteral("打印"), refused);
            return false;
        }
    }
    // Nothing prepared: false, with no message and no afterPrint.
    if (prepared_.pages.empty())
        return false;
    std::unique_ptr<QPrinter> printer = printerSource() ? printerSource()() : defaultPrinter();
    QString problem;
    bool stopped = false;
    if (printer) {
        // Full page puts the painter's origin at the paper's corner, matching page coordinates
        // that start at the page edge.
        printer->setFullPage(true);
        printer->setDocName(QFileInfo(fileName_).completeBaseName());
        // The choice, an installed one or the system dialog, is shown only when choosePrinter is
        // set.
        const PrinterChoice choose = printerChoice() ? printerChoice() : PrinterChoice(askPrinter);
        if (choosePrinter && !choose(*printer, parent))
            return false;
        // A printer that cannot make copies itself is sent each copy.
        const int copies = printer->supportsMultipleCopies() ? 1 : std::max(1, printer->copyCount());
        // The cannot-stop notice is given before any page is painted.
        if (outputCannotStop_ && !printStop::canDropPaintedPages(*printer))
            outputCannotStop_();
        problem = report::paintPages(*printer, prepared_, pageProgress_, &stopped, copies);
        if (!problem.isEmpty())
            problem = QStringLiteral("无法在打印机“%1”上打印：%2").arg(printer->printerName(), problem);
    } else {
        QString path;
        // Without a printer the path comes from the shared fallback first, then this engine's own
        // question followed by a save dialog, then the built-in question and dialog.
        if (noPrinterFallback())
            path = noPrinterFallback()();
        else if (noPrinterQuestion_)
            path = noPrinterQuestion_() ? report::askPdfPath(parent, suggestedPdfName()) : QString();
        else
            path = report::askPdfInsteadOfPrinter(parent, suggestedPdfName());
        // An empty path means the user declined: false and no afterPrint.
        if (path.isEmpty())
            return false;
        problem = report::writePdf(prepared_, path, QFileInfo(fileName_).completeBaseName(), pageProgress_, &stopped);
        if (problem.isEmpty() && !stopped)
            tellPdfSaved(path);
    }
    // A stopped print is silent: no message and no afterPrint.
    if (stopped)
        return false;
    if (!problem.isEmpty()) {
        userMessage::tell(parent, QStringLiteral("打印"), problem);
        return false;
    }
    emit afterPrint();
    return true;
}

void ReportEngine::tellPdfSaved(const QString &path) const
{
    // The path is handed on absolute, with native separators; with no notice set, nothing is
    // shown.
    if (pdfSavedNotice_)
        pdfSavedNotice_(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

QString ReportEngine::exportPdf(const QString &path) const
{
    // No progress is passed, so an export always runs to the end.
    return report::writePdf(prepared_, path, QFileInfo(fileName_).completeBaseName());
}

void ReportEngine::setPrintCheck(PrintCheck check)
{
    printCheck_ = std::move(check);
}

void ReportEngine::setPrinterSource(PrinterSource source)
{
    printerSource() = std::move(source);
}

void ReportEngine::setNoPrinterFallback(NoPrinterFallback fallback)
{
    noPrinterFallback() = std::move(fallback);
}

void ReportEngine::setPrinterChoice(PrinterChoice choice)
{
    printerChoice() = std::move(choice);
}
