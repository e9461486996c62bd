/*
 * Runs poppler's command line tools on a PDF and turns what they print into text or a page count
 * for the tests. Both readers go through run, which marks the running test as failed and returns
 * an empty string when a tool cannot be started, takes over a minute or exits with an error.
 * Callers then see no text or a page count of -1.
 */
#include "PdfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
QString run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString()
                      << " failed (poppler-utils, installed by scripts/setup): " << p.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}
}

QString PdfText(const QString& path, int first, int last)
{
    QStringList args = {QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first);
    if (last > 0)
        args << QStringLiteral("-l") << QString::number(last);
    // The dash sends the text to standard output, where run reads it.
    args << path << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), args);
}

int PdfPages(const QString& path)
{
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString Collapsed(const QString& text)
{
    QString s = text;
    s.replace(QChar(0x0c), QLatin1Char(' ')); // page breaks
    return s.simplified();
}
