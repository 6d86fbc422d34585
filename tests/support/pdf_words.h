#pragma once
#include "platform/report/prepared_report.h"

#include <QList>
#include <QRectF>
#include <QString>

// While it lives, ReportEngine::print() writes the PDF file `paper`
// instead of going to a printer, and the print dialog of the preview's
// 打印 is answered at once, the printer as it is: no dialog, no paper.
class PdfPrinter {
public:
    explicit PdfPrinter(const QString &paper);
    ~PdfPrinter();
    PdfPrinter(const PdfPrinter &) = delete;
    PdfPrinter &operator=(const PdfPrinter &) = delete;

    const QString paper;
};

// A PDF as poppler's pdftotext reads it back: where each word lies.
struct PdfWord {
    int page = 0;   // from 0
    QRectF rect;    // mm from the page's top left
    QString text;
};

// Every word of the file with its box; empty when pdftotext is missing or
// fails (hasPdfToText tells which).
QList<PdfWord> pdfWords(const QString &path);
bool hasPdfToText();

// The words on the line of a page's first word `text`, from the left;
// empty when the page has no such word.
QStringList pdfLineOf(const QList<PdfWord> &words, int page, const QString &text);

// The texts of a prepared page that the PDF does not show whole inside
// their own boxes, each as "Memo text: what its box showed". A word belongs
// to the smallest box that holds its middle, so a text drawn past its box,
// over another or cut short is found; blanks and line breaks are left out
// of the comparison. `below`: texts that may run on down the page.
QStringList textsNotShownWhole(const QList<PdfWord> &words, int page, const report::PreparedPage &prepared,
                               bool below = false);
