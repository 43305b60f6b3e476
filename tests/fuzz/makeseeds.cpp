// Writes the seed corpus of the fuzz targets: box files, stored values,
// exchange files and preferences files as the program itself writes them,
// plus a few damaged ones. Usage: fuzz_makeseeds <corpus folder>
#include "models/game.h"
#include "models/jsonforms.h"
#include "models/lottocard.h"
#include "models/prize.h"
#include "evening/settings.h"
#include "shell/preferences.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "store/valuewriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace ferovine;

namespace {

// Set once in main before any seeds are made; writeSeed resolves each path against it.
QDir g_root;

// Puts one seed in the sub-folder named after its fuzz target. A failed open or a short write ends
// the process with status 1, so a partly written corpus does not pass for a good one.
void writeSeed(const QString &target, const QString &name, const QByteArray &bytes)
{
    // The result is not looked at: if the folder cannot be made, the open below fails and reports
    // it.
    g_root.mkpath(target);
    QFile file(g_root.filePath(target + QLatin1Char('/') + name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        exit(1);
    }
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Only a sold card gets a holder's name and, further down, a price, so the two states between them
// cover the optional fields both set and unset.
std::shared_ptr<LottoCard> card(qint64 number, const QString &state)
{
    auto c = std::make_shared<LottoCard>(number, QStringLiteral("Série A"), QStringLiteral("2026-12-15"),
                                         state, QStringLiteral("Comité des fêtes"),
                                         state == CardState::Sold ? std::optional<QString>(QStringLiteral("Jeanne"))
                                                                  : std::nullopt,
                                         false);
    // Three rows of nine cells with five numbers each; zeros fill the other cells. The column
    // follows the tens: 23 and 25 share the third, and 90 sits in the last with 85 and 89.
    c->numbersList = {{1, 0, 23, 0, 45, 0, 67, 0, 89},
                      {0, 12, 0, 34, 0, 56, 0, 78, 85},
                      {3, 0, 25, 0, 47, 0, 0, 79, 90}};
    // Derived from the rows rather than typed in, so the two lists cannot disagree.
    c->flatNumbersList = LottoCard::flattenNumbersList(c->numbersList);
    if (state == CardState::Sold)
        c->price = 2.5;
    return c;
}

std::shared_ptr<Game> game(qint64 number, QList<qint64> drawn, bool done)
{
    // Reading drawn and moving it in one argument list is sound here: make_shared takes
    // references, so the list is emptied only inside the constructor, after isEmpty() has been
    // evaluated.
    return std::make_shared<Game>(number, QStringLiteral("Partie %1").arg(number), GameType::Quine,
                                  QStringLiteral("Panier garni"), !drawn.isEmpty(), done,
                                  done ? GameState::Done : GameState::Draft, std::move(drawn),
                                  QString(), true);
}

// Works in two passes over one box file: first plain puts, then an overwrite and removals on the
// reopened file. Each pass closes the store before reading the bytes, and the damaged seeds are
// derived from these two snapshots.
void boxSeeds()
{
    QTemporaryDir dir;
    BoxStore store;
    store.setDirectory(dir.path());
    registerRecordAdapters(store);
    auto box = store.open(QStringLiteral("seed"));
    box->put(QStringLiteral("c1"), Value(card(1, CardState::New)));
    box->put(QStringLiteral("c2"), Value(card(2, CardState::Sold)));
    box->put(QStringLiteral("g1"), Value(game(1, {5, 17, 88}, false)));
    box->put(QStringLiteral("p1"), Value(std::make_shared<Prize>(QStringLiteral("Vélo"), QStringLiteral("Mairie"),
                                                                 120.0, PrizeStatus::draft, 1)));
    box->put(QStringLiteral("n"), Value(qint64(42)));
    // A numeric key beside the text ones, so the file holds both kinds of key.
    box->put(BoxKey(7u), Value(QStringLiteral("clé numérique")));
    const QString path = box->filePath();
    store.closeAll();
    const QByteArray whole = readAll(path);
    writeSeed("fuzz_boxopen", "records.box", whole);

    box = store.open(QStringLiteral("seed"));
    box->put(QStringLiteral("c1"), Value(card(1, CardState::Printed)));
    box->remove(QStringLiteral("c2"));
    // A batch removal that mixes a text key and a numeric one, next to the single removal above.
    box->removeMany({QStringLiteral("n"), BoxKey(7u)});
    store.closeAll();
    const QByteArray edited = readAll(path);
    writeSeed("fuzz_boxopen", "edited.box", edited);
    // A tail cut in the last frame, and a byte changed inside the second frame.
    writeSeed("fuzz_boxopen", "torn-tail.box", edited.left(edited.size() - 5));
    QByteArray flipped = whole;
    // The exclusive-or flips one bit, so the byte differs whatever its value was, and the file
    // keeps its length.
    flipped[whole.size() / 3] = char(flipped[whole.size() / 3] ^ 0x40);
    writeSeed("fuzz_boxopen", "damaged-frame.box", flipped);
    writeSeed("fuzz_boxopen", "empty.box", QByteArray());
}

void valueSeeds()
{
    BoxStore store;
    // The adapters go in before the table is taken, by the same call as in the value reader's
    // target, so records are encoded with the adapters that will read them.
    registerRecordAdapters(store);
    const auto table = store.adapters();
    // The text of each pair becomes the seed's file name, so it must be unique or a later value
    // would overwrite an earlier one.
    const std::pair<const char *, Value> values[] = {
        {"null", Value()},
        {"int", Value(qint64(-1234567890123))},
        {"double", Value(3.25)},
        {"bool", Value(true)},
        {"text", Value(QStringLiteral("Quine à 10 €"))},
        {"bytes", Value(QByteArray("\x89PNG\r\n", 6))},
        {"ints", Value(QList<qint64>{1, 90, 45})},
        {"texts", Value(QStringList{QStringLiteral("a"), QStringLiteral("é")})},
        {"list", Value(ValueList{Value(1), Value("x"), Value(ValueList{Value(false)})})},
        {"map", Value(ValueMap{{Value("k"), Value(2.0)}, {Value(3), Value(QList<bool>{true})}})},
        {"card", Value(card(12, CardState::Sold))},
        {"game", Value(game(3, {1, 2, 3}, true))},
        {"prize", Value(std::make_shared<Prize>(QStringLiteral("Jambon"), QString(), 30.0,
                                                PrizeStatus::draft, 2))},
        {"status", Value(PrizeStatus::draft)},
    };
    for (const auto &[name, value] : values) {
        // A fresh writer for each value keeps one value per file, since the target reads a single
        // value from the first byte.
        ValueWriter writer(*table);
        writer.write(value);
        writeSeed("fuzz_valuereader", QString::fromLatin1(name) + ".bin", writer.buffer());
    }
}

void jsonSeeds()
{
    const QList<std::shared_ptr<LottoCard>> cards{card(1, CardState::New), card(2, CardState::Sold)};
    writeSeed("fuzz_jsonimport", "cards.json", toCompactJsonArray(cards));
    // One game with nothing drawn and one finished with two numbers, so both an empty and a filled
    // list appear.
    const QList<std::shared_ptr<Game>> games{game(1, {}, false), game(2, {7, 70}, true)};
    writeSeed("fuzz_jsonimport", "games.json", toCompactJsonArray(games));
    writeSeed("fuzz_jsonimport", "card-object.json", toCompactJson(card(5, CardState::Printed)->toJson()));
    // Valid JSON with wrong contents: text for a number, rows of two and one cells, a null state,
    // and a number far beyond the 64-bit integer range.
    writeSeed("fuzz_jsonimport", "wrong-types.json",
              R"([{"id":1,"number":"x","numbersList":[[1,2],[3]],"state":null},{"number":-1e300}])");
}

void preferenceSeeds()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    {
        // The inner block destroys the preferences object before the file is read back below.
        Preferences prefs(path);
        prefs.setBool(PrefKey::darkTheme, true);
        prefs.setString(PrefKey::companyName, QStringLiteral("Amicale laïque"));
        prefs.setDouble(PrefKey::defaultCardPrice, 2.5);
        prefs.setStringList(PrefKey::partnersLogoPathList, {QStringLiteral("/a.png"), QStringLiteral("/b.png")});
        prefs.setString(PrefKey::themeMode, QStringLiteral("dark"));
    }
    writeSeed("fuzz_preferences", "written.json", readAll(path));
    // Still a JSON object, so it parses, and the mismatches are met key by key when values are
    // read with a type.
    writeSeed("fuzz_preferences", "wrong-types.json",
              R"({"darkTheme":"yes","defaultCardPrice":"2,5","partnersLogoPathList":[1,null,"x"],"companyName":7})");
    // Well-formed JSON whose top level is an array, unlike the truncated text below, which does
    // not parse at all.
    writeSeed("fuzz_preferences", "not-object.json", "[true, 1]");
    writeSeed("fuzz_preferences", "cut.json", R"({"companyName":"Club)");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Wrong usage returns 2, which a caller can tell from the 1 of a failed write.
    if (argc != 2) {
        fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    g_root = QDir(QString::fromLocal8Bit(argv[1]));
    boxSeeds();
    valueSeeds();
    jsonSeeds();
    preferenceSeeds();
    return 0;
}
