/*
 * Finds a Python interpreter that can import xlrd and runs inline scripts with it, each as a child
 * process that is waited on with a time limit.
 */
#include "python_script.h"

#include <QProcess>

QString pythonWithXlrd()
{
    // The fixed path is tried before whatever python3 the search path finds, and each probe gets
    // twenty seconds to import the module.
    for (const QString &python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import xlrd")});
        if (probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return python;
    }
    return QString();
}

QString pythonPrints(const QString &python, const QString &script, const QStringList &arguments)
{
    QProcess run;
    run.start(python, QStringList{QStringLiteral("-c"), script} + arguments);
    if (!run.waitForFinished(120000))
        return QStringLiteral("python did not finish");
    const QByteArray problem = run.readAllStandardError();
    return problem.isEmpty() ? QString::fromUtf8(run.readAllStandardOutput()) : QString::fromUtf8(problem);
}
