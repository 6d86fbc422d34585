#pragma once
#include "platform/db/sql_text.h"

#include <QDate>
#include <QString>

// What the report window asks for: bills whose issue date or rental date
// lies in a range of days, narrowed by the conditions the user typed. An
// empty condition is left out; the others are used exactly as typed.
struct ReportConditions {
    QDate start;
    QDate end;
    bool byIssueDate = false; // 添加日期; otherwise 租金日期
    QString number;           // 单号: a decimal whole number, else 0
    QString issuer;           // 开票人, equal
    QString payee;            // 收款人, equal
    QString address;          // 住址, contains
    QString remark;           // 备注, contains
};

namespace reportQuery {

// The whole statement: the report's fields, the bills' computed
// consumptions, the conditions, ordered by bill number.
SqlText statement(const ReportConditions &conditions);

// The date condition alone: the field's moment lies between the start and
// the end day, both taken at midnight.
SqlText dateRange(const QString &field, const QDate &start, const QDate &end);

} // namespace reportQuery
