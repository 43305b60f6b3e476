#pragma once

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QSize>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace ferovine::test {

// poppler-utils run on a written PDF: its text, its pages as pictures and
// where each word lies.

// The standard output of `program`, or "<program failed: ...>".
inline QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int pageCount(const QString &pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    for (const QString &line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The pages of `pdf` rendered by poppler at `dpi`, in grey.
inline QList<QImage> renderPages(const QString &pdf, int dpi)
{
    const QString prefix = QFileInfo(pdf).absolutePath() + QStringLiteral("/page%1").arg(dpi);
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                     QStringLiteral("-png"), pdf, prefix});
    QList<QImage> pages;
    const QFileInfo info(prefix);
    for (const QString &name : QDir(info.absolutePath()).entryList({info.fileName() + QStringLiteral("-*.png")},
                                                                     QDir::Files, QDir::Name))
        pages.append(QImage(info.absolutePath() + QLatin1Char('/') + name).convertToFormat(QImage::Format_Grayscale8));
    return pages;
}

// The pixel sizes of the pictures `pdf` holds, as pdfimages lists them
// (their soft masks left out).
inline QList<QSize> imageSizes(const QString &pdf)
{
    QList<QSize> sizes;
    const QStringList lines = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'));
    for (const QString &line : lines.mid(2)) {
        const QStringList cells = line.simplified().split(QLatin1Char(' '));
        if (cells.size() > 4 && cells.at(2) == QLatin1String("image"))
            sizes.append(QSize(cells.at(3).toInt(), cells.at(4).toInt()));
    }
    return sizes;
}

struct Word {
    QRectF box;
    QString text;
};

// The words of page `page` (from 1) with their boxes, as poppler finds them.
inline QList<Word> pageWords(const QString &pdf, int page)
{
    const QString xml = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                                          QStringLiteral("-l"), QString::number(page), pdf,
                                                          QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<Word> words;
    for (auto it = word.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString text = m.captured(5);
        text.replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&apos;"), QLatin1String("'"));
        text.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
        text.replace(QLatin1String("&amp;"), QLatin1String("&"));
        words.append({QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                      text});
    }
    return words;
}

} // namespace ferovine::test
