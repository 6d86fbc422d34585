#pragma once
#include "lists/file_opener.h"
#include "lists/grid_export.h"
#include "platform/grid/grid_printer.h"
#include "pdf_words.h"

#include <QPrinter>
#include <QStringList>

// The words of a printed page, in reading order, joined by blanks.
inline QString pageText(const QString &pdf, int page)
{
    QStringList words;
    for (const PdfWord &word : pdfWords(pdf))
        if (word.page == page)
            words << word.text;
    return words.join(QLatin1Char(' '));
}

// Replaces the save dialog and the opening of the written file.
struct ExportSeams {
    QString answer;
    QStringList opened;
    explicit ExportSeams(const QString &path) : answer(path)
    {
        setSaveFileChooser([this](QWidget *, const QString &) { return answer; });
        setFileOpener([this](const QString &file) { opened << file; });
    }
    ~ExportSeams()
    {
        setSaveFileChooser({});
        setFileOpener({});
    }
};

// Prints the previewed pages to a PDF file instead of showing them.
struct PreviewToPdf {
    QString paper;
    int previews = 0;
    explicit PreviewToPdf(const QString &path) : paper(path)
    {
        GridPrinter::setPreviewRunner([this](QPrinter &printer, const std::function<void(QPrinter *)> &paint) {
            ++previews;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(paper);
            paint(&printer);
        });
    }
    ~PreviewToPdf() { GridPrinter::setPreviewRunner({}); }
};

