#pragma once
#include "platform/sheet/sheet_writer.h"

#include <QByteArray>
#include <QTemporaryDir>

class QIODevice;
struct lxw_workbook;
struct lxw_worksheet;

// An Office Open XML workbook (".xlsx") of one sheet, through libxlsxwriter:
// texts as UTF-8 strings (a "_xHHHH_" in them escaped, so it reads back as
// typed), numbers as numbers. The library writes its file
// on finish(), so the workbook is built in a temporary folder of its own
// and then copied to the device whole. Rows are handed over in order, so
// the library keeps one row in memory at a time.
class XlsxWriter final : public SheetWriter {
public:
    static constexpr int rowLimit = 1048576;
    static constexpr int columnLimit = 16384;
    // Characters (code points) in one cell.
    static constexpr int textCharacterLimit = 32767;

    explicit XlsxWriter(QIODevice &device);
    ~XlsxWriter() override;
    XlsxWriter(const XlsxWriter &) = delete;
    XlsxWriter &operator=(const XlsxWriter &) = delete;

    int maxRows() const override { return rowLimit; }
    bool textFits(const QString &text) const override;
    // A "_" may be written as the seven characters "_x005F_".
    int textAlwaysFitsLength() const override { return textCharacterLimit / 7; }
    QString textLimitText() const override;

    void writeLabel(int row, int column, const QString &text) override;
    void writeNumber(int row, int column, double value) override;
    bool finish() override;

private:
    bool placeFits(int row, int column);
    // Checks the library's answer to the call just made (with errno 0
    // before it).
    void check(int result);
    QString temporaryProblem(int cause) const;

    QIODevice &device_;
    QTemporaryDir folder_;
    QString path_;
    QByteArray fileName_;
    QByteArray scratch_;
    lxw_workbook *workbook_ = nullptr;
    lxw_worksheet *sheet_ = nullptr;
};
