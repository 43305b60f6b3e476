#pragma once

#include <QHashFunctions>
#include <QString>
#include <QtGlobal>
#include <compare>
#include <variant>

namespace ferovine {

// The key of a box entry: an unsigned 32-bit integer or a text of at most
// 255 UTF-8 bytes. Integer keys sort before text keys; integers in numeric
// order, texts by their UTF-16 code units.
class BoxKey {
public:
    // The longest text key, in UTF-8 bytes: its length is stored in one byte.
    static constexpr qsizetype MaxTextBytes = 255;
    // Whether `text` can be a key.
    static bool fitsAsText(const QString &text) { return text.toUtf8().size() <= MaxTextBytes; }

    BoxKey(quint32 number) : m_key(number) {}
    BoxKey(QString text) : m_key(std::move(text)) {}
    BoxKey(const char *text) : m_key(QString::fromUtf8(text)) {}

    bool isText() const { return m_key.index() == 1; }
    quint32 number() const { return std::get<0>(m_key); }
    const QString &text() const { return std::get<1>(m_key); }

    // The key as text: the text itself, or the integer in decimal.
    QString toString() const { return isText() ? text() : QString::number(number()); }

    friend bool operator==(const BoxKey &a, const BoxKey &b) { return a.m_key == b.m_key; }
    friend bool operator<(const BoxKey &a, const BoxKey &b)
    {
        if (a.m_key.index() != b.m_key.index())
            return a.m_key.index() < b.m_key.index();
        if (a.isText())
            return QString::compare(a.text(), b.text(), Qt::CaseSensitive) < 0;
        return a.number() < b.number();
    }

private:
    std::variant<quint32, QString> m_key;
};

inline size_t qHash(const BoxKey &key, size_t seed = 0)
{
    // Qualified: the integer would convert back to a BoxKey and recurse.
    return key.isText() ? ::qHash(key.text(), seed) : ::qHash(uint(key.number()), seed);
}

} // namespace ferovine
