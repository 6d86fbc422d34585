#pragma once
#include <QString>

// Writes the cells of one worksheet, row by row, in some file format. A
// writer knows cells only: where a sheet's texts and numbers come from is
// its caller's business. Rows and columns count from 0.
//
// A write that fails (the device refuses bytes, a cell beyond the format's
// limits) marks the writer failed; later writes do nothing and finish()
// reports the failure. Nothing is ever cut short to fit: callers that want
// to refuse a sheet before writing ask maxRows() and textFits() first.
class SheetWriter {
public:
    virtual ~SheetWriter() = default;

    // How many rows a sheet of this format can hold.
    virtual int maxRows() const = 0;
    // Whether one cell can hold the text whole.
    virtual bool textFits(const QString &text) const = 0;
    // Texts of at most this many UTF-16 units always fit, so callers need
    // measure only longer ones.
    virtual int textAlwaysFitsLength() const = 0;
    // The limit in words, for messages ("4107 个字").
    virtual QString textLimitText() const = 0;

    virtual void writeLabel(int row, int column, const QString &text) = 0;
    virtual void writeNumber(int row, int column, double value) = 0;
    // Ends the sheet and hands over what is left to write; false when this
    // or an earlier write failed (see errorString()).
    virtual bool finish() = 0;

    bool failed() const { return !error_.isEmpty(); }
    const QString &errorString() const { return error_; }

protected:
    // The first failure is the one reported.
    void fail(const QString &reason)
    {
        if (error_.isEmpty())
            error_ = reason;
    }

private:
    QString error_;
};
