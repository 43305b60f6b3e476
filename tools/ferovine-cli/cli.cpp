/*
 * Parses the words of a command and gives the commands their common helpers. Each take method
 * removes what it matched from m_words, so order matters: options and flags first, then positional
 * words, then expectNothingLeft, which refuses whatever remains.
 */
#include "cli.h"

#include "evening/evening.h"
#include "shell/documentsdir.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace cli {

bool Arguments::takeFlag(const QString &name)
{
    // All repeats go at once, so a flag given twice is not left over for expectNothingLeft.
    return m_words.removeAll(name) > 0;
}

std::optional<QString> Arguments::takeOption(const QString &name)
{
    for (qsizetype i = 0; i < m_words.size(); ++i) {
        const QString &w = m_words.at(i);
        if (w == name) {
            if (i + 1 >= m_words.size())
                throw Failure(QStringLiteral("L'option %1 attend une valeur.").arg(name));
            // Copied out before the removal, which shifts the list. The option and its value leave
            // together, or the value would later pass for a positional word.
            const QString value = m_words.at(i + 1);
            m_words.remove(i, 2);
            return value;
        }
        if (w.startsWith(name + QLatin1Char('='))) {
            const QString value = w.mid(name.size() + 1);
            m_words.remove(i);
            return value;
        }
    }
    return std::nullopt;
}

std::optional<QString> Arguments::takePositional()
{
    for (qsizetype i = 0; i < m_words.size(); ++i) {
        // Only a double dash marks an option, so "-5" comes out as a positional word.
        if (!m_words.at(i).startsWith(QLatin1String("--")))
            return m_words.takeAt(i);
    }
    return std::nullopt;
}

void Arguments::expectNothingLeft() const
{
    if (!m_words.isEmpty())
        throw Failure(QStringLiteral("Argument inattendu : %1").arg(m_words.first()));
}

QString Arguments::takeDataDir()
{
    QString dir;
    if (auto given = takeOption(QStringLiteral("--dir")))
        dir = *given;
    else
        dir = ferovine::documentsDirectory();
    const QFileInfo info(dir);
    if (!info.exists())
        throw Failure(QStringLiteral("Le dossier de données n'existe pas : %1").arg(dir));
    if (!info.isDir())
        throw Failure(QStringLiteral("Ce n'est pas un dossier : %1").arg(dir));
    return QDir(info.absoluteFilePath()).absolutePath();
}

ferovine::Evening openEvening(const QString &dir)
{
    return ferovine::Evening(dir, ferovine::Evening::defaultPreferencesFile());
}

void print(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

} // namespace cli
