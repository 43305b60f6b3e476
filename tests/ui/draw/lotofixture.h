#pragma once

// A small evening on real boxes in a temporary folder, and the draw page
// opened on it, for the tests of the draw page.
#include "models/game.h"
#include "models/lottocard.h"
#include "models/prize.h"
#include "ui/draw/lotopagestate.h"
#include "ui/draw/drawsound.h"
#include "ui/draw/voice.h"
#include "shell/preferences.h"
#include "testsupport/modeltester.h"
#include "testsupport/tempevening.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace lototest {

using namespace ferovine;

// A player that counts its plays and fails when told to.
class FakeSound : public DrawSound {
    Q_OBJECT
public:
    explicit FakeSound(bool loads = true) : m_loads(loads) {}
    void load() override { emit loaded(m_loads, m_loads ? QString() : QStringLiteral("missing")); }
    void play() override
    {
        ++plays;
        if (failPlays)
            emit playFailed(QStringLiteral("device lost"));
    }
    int plays = 0;
    bool failPlays = false;

private:
    bool m_loads;
};

// A French speaker that writes down what it is asked to say; unavailable
// while it has a reason.
class FakeVoice : public Voice {
    Q_OBJECT
public:
    QString unavailableReason() const override { return m_reason; }
    void say(const QString &text) override { said.append(text); }
    void setUnavailable(const QString &reason)
    {
        m_reason = reason;
        emit availabilityChanged();
    }
    QStringList said;

private:
    QString m_reason;
};

using ferovine::test::GameSetup;
using ferovine::test::longs;
using ferovine::test::Row1;
using ferovine::test::Row2;
using ferovine::test::Row3;
using ferovine::test::sampleGrid;

// An evening in a temporary folder (testsupport/tempevening.h) and the draw
// page opened on it.
class DrawEvening : public ferovine::test::TempEvening {
public:
    // The page as the application opens it, its boxes loaded.
    std::unique_ptr<LotoPageState> open(FakeSound **sound = nullptr, bool soundLoads = true)
    {
        store().closeAll();
        auto player = std::make_unique<FakeSound>(soundLoads);
        if (sound)
            *sound = player.get();
        auto page = std::make_unique<LotoPageState>(evening(), std::move(player));
        // Both list models are checked through every test of the page.
        test::checkModel(page->board());
        test::checkModel(page->checker()->cards());
        page->start();
        page->waitForStorage();
        return page;
    }

    // Draws each number as a click on the board would, and waits for the writes.
    static void draw(LotoPageState &page, const QList<int> &numbers)
    {
        for (int n : numbers)
            page.addNumber(n);
        page.waitForStorage();
    }
};

} // namespace lototest
