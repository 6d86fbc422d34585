#include "platform/sheet/xlsx_writer.h"

#include "platform/files/file_problem.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>

namespace {

// What a user typed as "_x0041_" the format reads as the character 0041:
// such a text's "_" is written as "_x005F_", itself escaped. The library
// writes control characters (but tab and line feed) in that form itself,
// so an "_xHHHH" right before one is escaped too. Any other text is
// written as it is.
QString escapedForTheFormat(const QString &text)
{
    static const QRegularExpression readAsEscape(
        QStringLiteral("_(?=[xX][0-9A-Fa-f]{4}(?:_|[\\x00-\\x08\\x0B-\\x1F]))"));
    if (!text.contains(QLatin1String("_x"), Qt::CaseInsensitive))
        return text;
    return QString(text).replace(readAsEscape, QStringLiteral("_x005F_"));
}

// The workbook is built in a temporary folder first: a full one is named.
QString temporaryFolderProblem(const QString &folder, int cause)
{
    return QStringLiteral("在临时文件夹“") + QDir::toNativeSeparators(folder) + QStringLiteral("”中建立工作簿失败：")
           + (cause != 0 ? fileProblem::causeOf(cause) : QStringLiteral("原因不明"));
}

} // namespace

XlsxWriter::XlsxWriter(QIODevice &device) : device_(device)
{
    if (!folder_.isValid()) {
        fail(temporaryFolderProblem(QDir::tempPath(), errno));
        return;
    }
    path_ = folder_.filePath(QStringLiteral("sheet.xlsx"));
    // Kept for the workbook's life: the library may hold on to the names.
    fileName_ = QFile::encodeName(path_);
    scratch_ = QFile::encodeName(folder_.path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = scratch_.data();
    workbook_ = workbook_new_opt(fileName_.constData(), &options);
    sheet_ = workbook_ ? workbook_add_worksheet(workbook_, nullptr) : nullptr;
    if (!sheet_)
        fail(QStringLiteral("无法建立 .xlsx 工作簿"));
}

XlsxWriter::~XlsxWriter()
{
    // A workbook given up still has to be closed to free it; what it
    // writes lies in the temporary folder, which goes with it.
    if (workbook_)
        workbook_close(workbook_);
}

bool XlsxWriter::textFits(const QString &typed) const
{
    // The library counts the text as it lands in the file.
    const QString text = escapedForTheFormat(typed);
    if (text.size() <= textCharacterLimit)
        return true;
    qsizetype characters = text.size();
    for (const QChar unit : text)
        if (unit.isLowSurrogate())
            --characters;
    return characters <= textCharacterLimit;
}

QString XlsxWriter::textLimitText() const
{
    return QString::number(textCharacterLimit) + QStringLiteral(" 个字符");
}

bool XlsxWriter::placeFits(int row, int column)
{
    if (failed())
        return false;
    if (row < 0 || row >= rowLimit || column < 0 || column >= columnLimit) {
        fail(QStringLiteral("单元格（第 %1 行，第 %2 列）超出 .xlsx 文件的范围").arg(row + 1).arg(column + 1));
        return false;
    }
    return true;
}

QString XlsxWriter::temporaryProblem(int cause) const
{
    return temporaryFolderProblem(folder_.path(), cause);
}

void XlsxWriter::check(int result)
{
    // Run right after a call into the library, which was given errno 0.
    const int cause = errno;
    switch (result) {
    case LXW_NO_ERROR:
        break;
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        fail(QStringLiteral("内存不够"));
        return;
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        fail(temporaryProblem(cause));
        return;
    default:
        fail(QStringLiteral("建立 .xlsx 文件时出错（") + QString::fromUtf8(lxw_strerror(lxw_error(result)))
             + QStringLiteral("）"));
        return;
    }
    // With constant memory the library writes the rows into a temporary
    // file without looking at what the writes return: a full temporary
    // folder would lose rows while every call succeeds. The file's error
    // flag tells.
    if (std::FILE *rows = sheet_ ? sheet_->optimize_tmpfile : nullptr; rows && std::ferror(rows))
        fail(temporaryProblem(cause));
}

void XlsxWriter::writeLabel(int row, int column, const QString &text)
{
    if (!placeFits(row, column))
        return;
    const QByteArray utf8 = escapedForTheFormat(text).toUtf8();
    errno = 0;
    check(worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(column), utf8.constData(), nullptr));
}

void XlsxWriter::writeNumber(int row, int column, double value)
{
    if (!placeFits(row, column))
        return;
    errno = 0;
    check(worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(column), value, nullptr));
}

bool XlsxWriter::finish()
{
    if (!workbook_)
        return false;
    // The rows written so far reach the temporary file before the library
    // reads them back.
    if (std::FILE *rows = sheet_->optimize_tmpfile; rows && !failed()) {
        errno = 0;
        if (std::fflush(rows) != 0 || std::ferror(rows))
            fail(temporaryProblem(errno));
    }
    errno = 0;
    const lxw_error closed = workbook_close(workbook_);
    workbook_ = nullptr;
    sheet_ = nullptr;
    if (failed())
        return false;
    check(closed);
    if (failed())
        return false;
    QFile built(path_);
    errno = 0;
    if (!built.open(QIODevice::ReadOnly)) {
        fail(temporaryProblem(errno));
        return false;
    }
    // In blocks, so that a large workbook is never held whole.
    while (!built.atEnd()) {
        errno = 0;
        const QByteArray block = built.read(1 << 20);
        if (block.isEmpty() && built.error() != QFileDevice::NoError) {
            fail(temporaryProblem(errno));
            return false;
        }
        if (const QString problem = fileProblem::writeAll(device_, block); !problem.isEmpty()) {
            fail(problem);
            return false;
        }
    }
    return true;
}
