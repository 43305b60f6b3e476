#pragma once

#include "lottocard.h"

#include <QRandomGenerator>

#include <array>
#include <cstddef>

namespace ferovine {

// A generator of its own for every grid or planche, seeded from the system's
// entropy, with exactly uniform bounded draws (Lemire's multiply-and-reject).
class SystemSeededDraw {
public:
    SystemSeededDraw()
        : m_generator(seeded())
    {
    }

    quint32 operator()(quint32 n)
    {
        quint64 product = quint64(next()) * n;
        quint32 low = quint32(product);
        if (low < n) {
            const quint32 threshold = quint32(-n) % n;
            while (low < threshold) {
                product = quint64(next()) * n;
                low = quint32(product);
            }
        }
        return quint32(product >> 32);
    }

private:
    static QRandomGenerator seeded()
    {
        quint32 words[4];
        QRandomGenerator::system()->fillRange(words);
        return QRandomGenerator(words);
    }

    quint32 next()
    {
        if (m_used == m_buffer.size()) {
            m_generator.fillRange(m_buffer.data(), qsizetype(m_buffer.size()));
            m_used = 0;
        }
        return m_buffer[m_used++];
    }

    QRandomGenerator m_generator;
    std::array<quint32, 64> m_buffer{};
    std::size_t m_used = 64;
};

// An injected draw, kept within its bound whatever it returns.
struct InjectedDraw {
    const LottoCard::IndexDraw &draw;
    quint32 operator()(quint32 n) const { return draw(n) % n; }
};

} // namespace ferovine
