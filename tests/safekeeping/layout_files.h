#pragma once
// Two layouts that lie beside a data file and go with its copies; sound
// is what starts like a template.
#include "safekeeping/companion_files.h"

#include <QFile>
#include <QString>

inline Companions twoLayouts()
{
    Companions layouts;
    layouts.names = {QStringLiteral("收据.fr3"), QStringLiteral("押金.fr3")};
    layouts.largestBytes = 4096;
    layouts.problemOf = [](const QByteArray &bytes) {
        return bytes.startsWith("<report") ? QString() : QStringLiteral("第1行：不是报表格式");
    };
    return layouts;
}

inline QByteArray layoutText(const QString &which)
{
    return "<report version=\"1\"><!-- " + which.toUtf8() + " --></report>";
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
