#pragma once

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

// The messages of a log file, in order, without their time stamps. A line
// that does not carry a well-formed time stamp is kept whole, so that the
// comparison with the expected messages fails and shows it.
inline QStringList logMessages(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression stamped(
        QStringLiteral(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.(?:\d{3}|\d{6})\] )"));
    QStringList messages;
    const QString text = QString::fromUtf8(file.readAll());
    for (QString line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const auto match = stamped.match(line);
        if (match.hasMatch())
            line.remove(0, match.capturedLength());
        messages << line;
    }
    return messages;
}
