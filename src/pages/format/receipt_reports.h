#pragma once
#include "core/database_file.h"

#include <QObject>
#include <QString>

class ReportEngine;
class TDM1;

// The two receipts the program prints: the receipt of bills (frxReport1,
// data link "DB1": the data module's receipts) and the deposit receipt of
// a house (frxReport2, data link "YJ1": the house register's current
// house). Both write amounts in capitals with [大写(...)]. The links and
// the function are set when the reports are made, before any template is
// loaded: a template is checked against them.
class ReceiptReports : public QObject {
    Q_OBJECT
public:
    static constexpr const char *receiptFile = dataFile::receiptLayout;
    static constexpr const char *depositFile = dataFile::depositLayout;
    static constexpr const char *receiptLink = "DB1";
    static constexpr const char *depositLink = "YJ1";

    explicit ReceiptReports(TDM1 &dataModule, QObject *parent = nullptr);

    ReportEngine *frxReport1;
    ReportEngine *frxReport2;

    // The layouts from the files beside the database, in the working
    // folder. A missing file keeps the built-in layout silently; a damaged
    // one is named in a message and the built-in layout is used.
    void loadTemplates();
};
