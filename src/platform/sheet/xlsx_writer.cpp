#include "platform/sheet/xlsx_writer.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QIODevice>

XlsxWriter::XlsxWriter(QIODevice &device) : device_(device)
{
    if (!folder_.isValid()) {
        fail(QStringLiteral("无法建立临时文件夹：") + folder_.errorString());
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

bool XlsxWriter::textFits(const QString &text) const
{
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

void XlsxWriter::check(int result)
{
    if (result != LXW_NO_ERROR)
        fail(QString::fromUtf8(lxw_strerror(lxw_error(result))));
}

void XlsxWriter::writeLabel(int row, int column, const QString &text)
{
    if (!placeFits(row, column))
        return;
    const QByteArray utf8 = text.toUtf8();
    check(worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(column), utf8.constData(), nullptr));
}

void XlsxWriter::writeNumber(int row, int column, double value)
{
    if (!placeFits(row, column))
        return;
    check(worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(column), value, nullptr));
}

bool XlsxWriter::finish()
{
    if (!workbook_)
        return false;
    const lxw_error closed = workbook_close(workbook_);
    workbook_ = nullptr;
    sheet_ = nullptr;
    if (failed())
        return false;
    if (closed != LXW_NO_ERROR) {
        fail(QString::fromUtf8(lxw_strerror(closed)));
        return false;
    }
    QFile built(path_);
    if (!built.open(QIODevice::ReadOnly)) {
        fail(built.errorString());
        return false;
    }
    // In blocks, so that a large workbook is never held whole.
    while (!built.atEnd()) {
        const QByteArray block = built.read(1 << 20);
        if (block.isEmpty() && built.error() != QFileDevice::NoError) {
            fail(built.errorString());
            return false;
        }
        if (device_.write(block) != block.size()) {
            fail(device_.errorString());
            return false;
        }
    }
    return true;
}
