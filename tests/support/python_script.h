#pragma once
#include <QString>
#include <QStringList>

// A Python that reads ".xls" files (Debian's python3-xlrd); empty when
// there is none.
QString pythonWithXlrd();

// What a Python script prints for the arguments, or what it said went
// wrong.
QString pythonPrints(const QString &python, const QString &script, const QStringList &arguments);
