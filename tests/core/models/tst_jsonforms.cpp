/*
 * Checks the JSON written and read for cards and games, and the integers read from form fields.
 * Most tests take one of two sample records, turn it into text or change one member, and read it
 * back through parseJson and fromJson; they then compare either the fields or the French message
 * that errorOf hands back. Functions ending in _data fill a table for the test of the same name,
 * which runs once per row. Each test builds its own records, so no test depends on another having
 * run first.
 */
#include "fixtures.h"
#include "models/game.h"
#include "models/ids.h"
#include "models/integerrange.h"
#include "models/jsonforms.h"
#include "models/lottocard.h"
#include "testsupport/testenv.h"

#include <QFile>

#include <memory>

using namespace ferovine;
using namespace ferovine::test;
using Json = nlohmann::ordered_json;

namespace {

// A fixed id, set on the sample records so that cardText and gameText can spell out the whole
// expected JSON.
const QString CardId = QStringLiteral("0f8e4d2a-1b3c-4d5e-8f70-123456789abc");

Json parse(const QByteArray &text)
{
    return parseJson(text);
}

// Decodes the compact bytes as UTF-8, so accented texts compare equal to the QStringLiteral
// expectations. Json is the ordered variant, which keeps members in insertion order; the default
// nlohmann type sorts keys and would lose the order cardText expects.
QString text(const Json &value)
{
    return QString::fromUtf8(toCompactJson(value));
}

// Sample card mixing optionals that are set with some that are not: buyer and email hold texts,
// while phone, notes and flatNumbersList come out as null in cardText. Changing a value here means
// changing the text spelled out there.
LottoCard soldCard()
{
    LottoCard card(12, QStringLiteral("Lot A"), QString(), CardState::Sold,
                   QStringLiteral("Comité des fêtes"), QStringLiteral("Marie Lefèvre"), true,
                   QStringLiteral("m@x.fr"), std::nullopt, 2.0);
    card.id = CardId;
    card.numbersList = ExampleGrid;
    card.qrcodeImage = QStringLiteral("iVBORw0KGgo=");
    // Set so that cardRoundTrip has something to lose: only the text in qrcodeImage is written to
    // JSON, and the card read back must have no bytes.
    card.qrcodeImageBytes = QByteArray("\x89PNG");
    return card;
}

// Sample game with every required member filled. The drawn numbers are deliberately unsorted, so a
// reader or writer that reordered them would fail gameRoundTrip. No id is set here; gameText puts
// in its own.
Game playedGame()
{
    Game game(3, QStringLiteral("Partie 3"), GameType::Other, QStringLiteral("Un vélo, un jambon"),
              true, false, GameState::Started, {17, 4, 90}, QStringLiteral("Coin carré"), false,
              QStringLiteral("12, 40"),
              {QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7")});
    return game;
}

} // namespace

// Qt Test runs the private slots and pairs each test with its _data slot by name. The names and
// types given to QFETCH must match those given to addColumn, or the row fails at run time.
class TestJsonForms : public QObject {
    Q_OBJECT

private slots:
    // Members in order, absent values as null, a price of 2 written 2.0.
    void cardText()
    {
        LottoCard card = soldCard();
        // The whole text is compared at once, so a member added, renamed or moved fails here. The
        // empty date is written as "" while the unset phone is null; the two are not
        // interchangeable.
        QCOMPARE(text(card.toJson()),
                 QStringLiteral(
                     "{\"id\":\"0f8e4d2a-1b3c-4d5e-8f70-123456789abc\",\"number\":12,"
                     "\"numbersList\":[[0,14,0,31,45,0,62,0,85],[5,0,27,0,48,0,0,71,90],[0,19,23,0,0,56,68,0,83]],"
                     "\"batch\":\"Lot A\",\"date\":\"\",\"state\":\"Vendu\",\"title\":\"Comité des fêtes\","
                     "\"buyer\":\"Marie Lefèvre\",\"phone\":null,\"email\":\"m@x.fr\",\"winner\":true,"
                     "\"flatNumbersList\":null,\"qrcodeImage\":\"iVBORw0KGgo=\",\"notes\":null,\"price\":2.0}"));

        card.price = 2.5;
        card.flatNumbersList = QList<qint64>{0, 14};
        // The optional now holds a text, even though that text is empty, so "" is written. Only an
        // optional without a value gives null.
        card.notes = QString();
        const QString written = text(card.toJson());
        QVERIFY(written.contains(QStringLiteral("\"flatNumbersList\":[0,14],")));
        QVERIFY(written.endsWith(QStringLiteral("\"notes\":\"\",\"price\":2.5}")));
    }

    void cardRoundTrip()
    {
        LottoCard card = soldCard();
        // Filled in because an unset flat list would read back as an empty one, and the comparison
        // below would fail; the end of this test covers that case on its own.
        card.flatNumbersList = LottoCard::flattenNumbersList(card.numbersList);
        card.notes = QStringLiteral("payé en espèces");
        // Goes through the bytes and not just the Json object, so UTF-8, escaping and number
        // formats are part of the round trip.
        const LottoCard back = LottoCard::fromJson(parse(toCompactJson(card.toJson())));
        QCOMPARE(back.id, card.id);
        QCOMPARE(back.number, card.number);
        QCOMPARE(back.numbersList, card.numbersList);
        QCOMPARE(back.batch, card.batch);
        QCOMPARE(back.date, card.date);
        QCOMPARE(back.state, card.state);
        QCOMPARE(back.title, card.title);
        QCOMPARE(back.buyer, card.buyer);
        QCOMPARE(back.phone, card.phone);
        QCOMPARE(back.email, card.email);
        QCOMPARE(back.winner, card.winner);
        QCOMPARE(back.flatNumbersList, card.flatNumbersList);
        QCOMPARE(back.qrcodeImage, card.qrcodeImage);
        QCOMPARE(back.notes, card.notes);
        QCOMPARE(back.price, card.price);
        QVERIFY2(!back.qrcodeImageBytes, "QR bytes are never exchanged");
        QVERIFY(!back.boxLink);
        // Comparing the two texts also catches what the field list above leaves out, such as a
        // planche member appearing from nowhere.
        QCOMPARE(text(back.toJson()), text(card.toJson()));

        // A card entered by hand has no flat list: null in the file, empty once read.
        LottoCard manual = soldCard();
        manual.flatNumbersList.reset();
        const LottoCard read = LottoCard::fromJson(parse(toCompactJson(manual.toJson())));
        QVERIFY(read.flatNumbersList);
        QVERIFY(read.flatNumbersList->isEmpty());
    }

    // The card of a planche adds one last member; an older exchange file,
    // whose cards have none, reads and is written again byte for byte.
    void plancheMember()
    {
        LottoCard card = soldCard();
        // Planche number, place of the card, cards on the planche: here the third card of the six
        // on planche 12.
        card.planche = PlancheSeat{12, 3, 6};
        const QString written = text(card.toJson());
        QVERIFY2(written.endsWith(QStringLiteral("\"price\":2.0,\"planche\":[12,3,6]}")), qPrintable(written));
        QCOMPARE(LottoCard::fromJson(parse(written.toUtf8())).planche, card.planche);
        // A null planche reads like an absent one. It is never written as null: a card without a
        // seat leaves the member out, which keeps older files unchanged.
        QCOMPARE(LottoCard::fromJson(parse("{\"planche\":null}")).planche, std::nullopt);

        // FEROVINE_CORPUS must expand to a string literal, because it is joined to the path by
        // literal concatenation.
        QFile older(QStringLiteral(FEROVINE_CORPUS "/fuzz_jsonimport/cards.json"));
        QVERIFY(older.open(QIODevice::ReadOnly));
        const QByteArray before = older.readAll();
        QList<LottoCard> cards;
        for (const Json &object : parse(before))
            cards.append(LottoCard::fromJson(object));
        // Must come before the at() calls, which need both indexes to exist; a failed QCOMPARE
        // leaves the test at once.
        QCOMPARE(cards.size(), 2);
        QVERIFY(!cards.at(0).planche && !cards.at(1).planche);
        // Holds only while the file is in exactly the compact form written here, and while each
        // card in it has an id: a card without one would get a fresh id and differ. Reformatting
        // the file would break this.
        QCOMPARE(toCompactJsonArray(cards), before);
    }

    // Objects that read as a blank card: number 0, empty texts, no sale, a new id.
    void cardDefaults_data()
    {
        QTest::addColumn<QByteArray>("object");
        QTest::addColumn<int>("rows");
        // Rows of two, none and three cells still count as three rows, since the reader keeps the
        // shape it is given.
        QTest::newRow("only numbersList") << QByteArray("{\"numbersList\":[[1,2],[],[90,0,3]]}") << 3;
        QTest::newRow("empty object") << QByteArray("{}") << 0;
        QTest::newRow("every member null")
            << QByteArray("{\"id\":null,\"number\":null,\"numbersList\":null,\"batch\":null,\"date\":null,"
                          "\"state\":null,\"title\":null,\"buyer\":null,\"phone\":null,\"email\":null,"
                          "\"winner\":null,\"flatNumbersList\":null,\"qrcodeImage\":null,\"notes\":null,"
                          "\"price\":null}")
            << 0;
        QTest::newRow("unknown members") << QByteArray("{\"numero\":5,\"extra\":{\"a\":[1]}}") << 0;
    }
    void cardDefaults()
    {
        QFETCH(QByteArray, object);
        QFETCH(int, rows);
        const LottoCard card = LottoCard::fromJson(parse(object));
        QVERIFY(isVersion4Id(card.id));
        QCOMPARE(card.number, 0);
        QCOMPARE(card.numbersList.size(), rows);
        QVERIFY(card.batch.isEmpty() && card.date.isEmpty() && card.state.isEmpty() && card.title.isEmpty());
        QVERIFY(!card.buyer && !card.phone && !card.email && !card.notes && !card.qrcodeImage);
        QVERIFY(!card.price && !card.qrcodeImageBytes);
        QVERIFY(!card.winner);
        // The flat list is the exception among the optionals: absent or null, it reads as an empty
        // list, whereas the others stay unset.
        QVERIFY(card.flatNumbersList && card.flatNumbersList->isEmpty());
        // Reading the same text again must give another id, so the id is made on each read and two
        // cards without one cannot collide.
        QVERIFY(LottoCard::fromJson(parse(object)).id != card.id);
    }

    void cardValues()
    {
        // The grid's shape is taken as it is; only its cells are checked.
        const LottoCard card = LottoCard::fromJson(parse(
            "{\"id\":\"mon-id\",\"number\":9007199254740992,\"numbersList\":[[1,2],[],[0,90,90]],"
            "\"price\":2,\"flatNumbersList\":[],\"phone\":\"\",\"winner\":false}"));
        // An id that is present is kept as it stands, without having to look like a generated one.
        QCOMPARE(card.id, QStringLiteral("mon-id"));
        // The top of the accepted range is itself accepted. Up to 2^53, each integer has an exact
        // double, so such a number survives storage as one.
        QCOMPARE(card.number, MaxStoredInteger);
        // The short row, the empty row and the repeated 90 all come through untouched: neither row
        // length nor duplicates are checked on reading.
        QCOMPARE(card.numbersList, (Grid{{1, 2}, {}, {0, 90, 90}}));
        // Checked first because dereferencing an empty optional is undefined.
        QVERIFY(card.price);
        QCOMPARE(*card.price, 2.0);
        // The price was read from the integer 2, yet is written with a decimal point, so both
        // spellings end up as the same text.
        QVERIFY(text(card.toJson()).endsWith(QStringLiteral("\"price\":2.0}")));
        // An empty phone is a value, not an absence: the optional holds "" instead of being unset.
        QCOMPARE(card.phone, std::optional<QString>(QString()));

        // The price has no lower limit and may use an exponent: -1.25e1 is -12.5.
        const LottoCard negative = LottoCard::fromJson(parse("{\"number\":0,\"price\":-1.25e1}"));
        QCOMPARE(negative.number, 0);
        QCOMPARE(*negative.price, -12.5);
    }

    void cardRefusals_data()
    {
        QTest::addColumn<QByteArray>("object");
        QTest::addColumn<QString>("message");
        // The message for a value of the wrong kind carries no range. An integer that is merely
        // too small or too large gets the message with its limits.
        const QString integer = QStringLiteral("\"number\" doit être un entier");
        const QString rows = QStringLiteral("\"numbersList\" doit être une liste de lignes, chacune une liste d'entiers");
        // Refused for its type, not its value: the parser keeps a number written with a decimal
        // point as a floating one, even when it is whole.
        QTest::newRow("number 7.0") << QByteArray("{\"number\":7.0}") << integer;
        QTest::newRow("number as text") << QByteArray("{\"number\":\"7\"}") << integer;
        QTest::newRow("number true") << QByteArray("{\"number\":true}") << integer;
        // This is 2^63, one more than a signed 64-bit integer can hold. It is still an integer, so
        // the message gives the range.
        QTest::newRow("number beyond 64 bits") << QByteArray("{\"number\":9223372036854775808}")
                                               << QStringLiteral("\"number\" doit être un entier entre 0 et 9007199254740992");
        QTest::newRow("id number") << QByteArray("{\"id\":5}") << QStringLiteral("\"id\" doit être un texte");
        QTest::newRow("numbersList object") << QByteArray("{\"numbersList\":{}}") << rows;
        QTest::newRow("numbersList flat") << QByteArray("{\"numbersList\":[1,2,3]}") << rows;
        QTest::newRow("numbersList real") << QByteArray("{\"numbersList\":[[1,2.5]]}") << rows;
        QTest::newRow("numbersList null cell") << QByteArray("{\"numbersList\":[[1,null]]}") << rows;
        QTest::newRow("batch number") << QByteArray("{\"batch\":3}") << QStringLiteral("\"batch\" doit être un texte");
        QTest::newRow("date list") << QByteArray("{\"date\":[]}") << QStringLiteral("\"date\" doit être un texte");
        QTest::newRow("state false") << QByteArray("{\"state\":false}") << QStringLiteral("\"state\" doit être un texte");
        QTest::newRow("title object") << QByteArray("{\"title\":{}}") << QStringLiteral("\"title\" doit être un texte");
        QTest::newRow("buyer number") << QByteArray("{\"buyer\":1}") << QStringLiteral("\"buyer\" doit être un texte");
        QTest::newRow("phone number") << QByteArray("{\"phone\":612345678}") << QStringLiteral("\"phone\" doit être un texte");
        QTest::newRow("email true") << QByteArray("{\"email\":true}") << QStringLiteral("\"email\" doit être un texte");
        QTest::newRow("winner text") << QByteArray("{\"winner\":\"true\"}")
                                     << QStringLiteral("\"winner\" doit être un booléen (true ou false)");
        // Numbers are not converted to booleans, so 1 does not pass for true.
        QTest::newRow("winner 1") << QByteArray("{\"winner\":1}")
                                  << QStringLiteral("\"winner\" doit être un booléen (true ou false)");
        QTest::newRow("flat list text") << QByteArray("{\"flatNumbersList\":\"1,2\"}")
                                        << QStringLiteral("\"flatNumbersList\" doit être une liste d'entiers");
        QTest::newRow("flat list real") << QByteArray("{\"flatNumbersList\":[1,2.0]}")
                                        << QStringLiteral("\"flatNumbersList\" doit être une liste d'entiers");
        QTest::newRow("qrcodeImage list") << QByteArray("{\"qrcodeImage\":[137,80]}")
                                          << QStringLiteral("\"qrcodeImage\" doit être un texte");
        QTest::newRow("notes number") << QByteArray("{\"notes\":0}") << QStringLiteral("\"notes\" doit être un texte");
        QTest::newRow("price text") << QByteArray("{\"price\":\"2.0\"}") << QStringLiteral("\"price\" doit être un nombre");
        QTest::newRow("price true") << QByteArray("{\"price\":true}") << QStringLiteral("\"price\" doit être un nombre");
        // One message serves for a wrong kind, a wrong count and a value out of range. In the rows
        // below, [12,3,4] fails because a planche has 3 or 6 cards, and [12,7,6] because there is
        // no seventh place among six.
        const QString planche = QStringLiteral("\"planche\" doit être une liste [numéro de planche à partir de 1, "
                                               "place du carton, cartons de la planche (3 ou 6)]");
        QTest::newRow("planche text") << QByteArray("{\"planche\":\"12 3/6\"}") << planche;
        QTest::newRow("planche of 4") << QByteArray("{\"planche\":[12,3,4]}") << planche;
        QTest::newRow("planche place 7") << QByteArray("{\"planche\":[12,7,6]}") << planche;
        QTest::newRow("planche 0") << QByteArray("{\"planche\":[0,1,3]}") << planche;
        QTest::newRow("planche two numbers") << QByteArray("{\"planche\":[12,3]}") << planche;
        QTest::newRow("planche real") << QByteArray("{\"planche\":[12,3.0,6]}") << planche;
        // All three members are wrong and price comes first in the text, yet number is the one
        // named: members are checked in the reader's own order, not in that of the file.
        QTest::newRow("first refused member named")
            << QByteArray("{\"price\":\"x\",\"number\":1.5,\"batch\":2}") << integer;
        QTest::newRow("array") << QByteArray("[{\"number\":1}]") << QStringLiteral("Un carton doit être un objet JSON");
        QTest::newRow("text") << QByteArray("\"carton\"") << QStringLiteral("Un carton doit être un objet JSON");
    }
    void cardRefusals()
    {
        QFETCH(QByteArray, object);
        QFETCH(QString, message);
        // Parsed outside errorOf, so that a malformed row cannot pass for a refusal by fromJson.
        const Json value = parse(object);
        QCOMPARE(errorOf([&] { LottoCard::fromJson(value); }), message);
    }

    void gameText()
    {
        Game game = playedGame();
        game.id = CardId;
        // The type is written as a French label and the state as an English word. Both spellings
        // belong to the exchange format, so changing either one changes the files.
        QCOMPARE(text(game.toJson()),
                 QStringLiteral(
                     "{\"id\":\"0f8e4d2a-1b3c-4d5e-8f70-123456789abc\",\"number\":3,\"title\":\"Partie 3\","
                     "\"type\":\"Autre\",\"prize\":\"Un vélo, un jambon\",\"started\":true,\"done\":false,"
                     "\"state\":\"started\",\"drawnNumbersList\":[17,4,90],\"typeManual\":\"Coin carré\","
                     "\"resetGame\":false,\"winner\":\"12, 40\","
                     "\"prizeIds\":[\"7c9e6679-7425-40de-944b-e07fc1f90ae7\"]}"));
    }

    void gameRoundTrip()
    {
        const Game game = playedGame();
        const Game back = Game::fromJson(parse(toCompactJson(game.toJson())));
        // The id is in the text but is not read back, unlike that of a card, which is kept.
        // Reading one file twice therefore gives games with different ids.
        QVERIFY2(back.id != game.id, "an imported game is a new game");
        QVERIFY(isVersion4Id(back.id));
        QCOMPARE(back.number, game.number);
        QCOMPARE(back.title, game.title);
        QCOMPARE(back.type, game.type);
        QCOMPARE(back.prize, game.prize);
        QCOMPARE(back.started, game.started);
        QCOMPARE(back.done, game.done);
        QCOMPARE(back.state, game.state);
        QCOMPARE(back.drawnNumbersList, game.drawnNumbersList);
        QCOMPARE(back.typeManual, game.typeManual);
        QCOMPARE(back.resetGame, game.resetGame);
        QCOMPARE(back.winner, game.winner);
        QCOMPARE(back.prizeIds, game.prizeIds);
    }

    void gameOptionalLists_data()
    {
        // Each fragment is pasted after the last required member, hence the leading comma; the
        // empty one leaves the object as it is.
        QTest::addColumn<QByteArray>("extra");
        QTest::newRow("absent") << QByteArray();
        QTest::newRow("null") << QByteArray(",\"drawnNumbersList\":null,\"prizeIds\":null");
        QTest::newRow("empty") << QByteArray(",\"drawnNumbersList\":[],\"prizeIds\":[]");
        // A card refuses this id as not being a text. A game ignores it whatever its kind, because
        // it always takes a new one.
        QTest::newRow("id of any kind is not read") << QByteArray(",\"id\":5");
    }
    void gameOptionalLists()
    {
        QFETCH(QByteArray, extra);
        // Exactly the members a game must have. Empty texts for prize, typeManual and winner are
        // accepted: a required member has to be present, not filled in.
        const QByteArray object = "{\"number\":1,\"title\":\"Partie 1\",\"type\":\"Quine\",\"prize\":\"\","
                                  "\"started\":false,\"done\":false,\"state\":\"draft\",\"typeManual\":\"\","
                                  "\"resetGame\":true,\"winner\":\"\"" + extra + "}";
        const Game game = Game::fromJson(parse(object));
        QVERIFY(isVersion4Id(game.id));
        QVERIFY(game.drawnNumbersList.isEmpty());
        QVERIFY(game.prizeIds.isEmpty());
        QCOMPARE(game.title, QStringLiteral("Partie 1"));
        QVERIFY(game.resetGame);
    }

    void gameRefusals_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("value"); // empty: the member is left out
        QTest::addColumn<QString>("message");
        // Passing both strings to arg at once fills %1 and %2 in a single pass, so inserted text
        // is not searched for markers. The expected part is decoded as UTF-8 because of its
        // accents.
        const auto missing = [](const char *key, const char *expected) {
            return QStringLiteral("\"%1\" manque : il doit être %2").arg(QLatin1String(key), QString::fromUtf8(expected));
        };
        const auto wrong = [](const char *key, const char *expected) {
            return QStringLiteral("\"%1\" doit être %2").arg(QLatin1String(key), QString::fromUtf8(expected));
        };
        // Each entry gives two rows: one with the member left out, one with wrongValue in its
        // place.
        struct Required {
            const char *key;
            const char *expected;
            const char *wrongValue;
        };
        const Required required[] = {
            {"number", "un entier", "1.0"},         {"title", "un texte", "1"},
            {"type", "un texte", "null"},           {"prize", "un texte", "[]"},
            {"started", "un booléen (true ou false)", "0"},
            {"done", "un booléen (true ou false)", "\"false\""},
            {"state", "un texte", "true"},          {"typeManual", "un texte", "{}"},
            {"resetGame", "un booléen (true ou false)", "null"},
            {"winner", "un texte", "12"},
        };
        for (const Required &r : required) {
            QTest::addRow("%s absent", r.key) << QString::fromLatin1(r.key) << QByteArray() << missing(r.key, r.expected);
            // A null counts as a missing member, not as one of the wrong kind, so the null entries
            // for type and resetGame expect the same message as their absence.
            const QByteArray value(r.wrongValue);
            QTest::addRow("%s %s", r.key, r.wrongValue)
                << QString::fromLatin1(r.key) << value
                << (value == "null" ? missing(r.key, r.expected) : wrong(r.key, r.expected));
        }
        // One bad element refuses the whole list; the valid 1 before it is not kept.
        QTest::newRow("drawn numbers with a text") << QStringLiteral("drawnNumbersList") << QByteArray("[1,\"2\"]")
                                                   << wrong("drawnNumbersList", "une liste d'entiers");
        QTest::newRow("drawn numbers as object") << QStringLiteral("drawnNumbersList") << QByteArray("{}")
                                                 << wrong("drawnNumbersList", "une liste d'entiers");
        QTest::newRow("prize ids with a number") << QStringLiteral("prizeIds") << QByteArray("[\"a\",1]")
                                                 << wrong("prizeIds", "une liste de textes");
        QTest::newRow("prize ids as text") << QStringLiteral("prizeIds") << QByteArray("\"a\"")
                                           << wrong("prizeIds", "une liste de textes");
    }
    void gameRefusals()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, value);
        QFETCH(QString, message);
        // Starting from a complete game leaves the altered member as the only possible cause of
        // the refusal.
        Json object = playedGame().toJson();
        // Empty can safely mean "leave it out" because no JSON value is written as an empty text.
        if (value.isEmpty())
            object.erase(key.toStdString());
        else
            object[key.toStdString()] = parse(value);
        QCOMPARE(errorOf([&] { Game::fromJson(object); }), message);
    }

    void gameNotAnObject()
    {
        // The kind is checked before the members; otherwise the answer would be that "number" is
        // missing.
        QCOMPARE(errorOf([] { Game::fromJson(Json::array()); }),
                 QStringLiteral("Une partie doit être un objet JSON"));
    }

    // Every integer of a record must read back exactly from the store
    // (at most 2^53) and make sense for its field.
    void integerRanges_data()
    {
        // Picks the reader: true for Game, false for LottoCard.
        QTest::addColumn<bool>("game");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("refusal"); // empty: taken

        // The lower limits differ: 0 is the number of a blank card, whereas games start at 1.
        const QString cardNumber = QStringLiteral("\"number\" doit être un entier entre 0 et 9007199254740992");
        const QString gameNumber = QStringLiteral("\"number\" doit être un entier entre 1 et 9007199254740992");
        const QString rows = QStringLiteral(
            "\"numbersList\" doit être une liste de lignes, chacune une liste d'entiers entre 0 et 90");
        const QString flat = QStringLiteral("\"flatNumbersList\" doit être une liste d'entiers entre 0 et 90");
        const QString drawn = QStringLiteral("\"drawnNumbersList\" doit être une liste d'entiers entre 1 et 90");
        // Tried on both cards and games. 2^53 + 1 has no exact double and rounds to 2^53, so a
        // check made after converting to double would wrongly accept it; the comparison has to be
        // done on integers.
        const struct {
            const char *name;
            QByteArray value;
            bool taken;
        } numbers[] = {
            {"2^53", "9007199254740992", true},
            {"2^53 + 1", "9007199254740993", false},
            {"2^63 - 1", "9223372036854775807", false},
            {"-1", "-1", false},
            {"1e400", "1e400", false},
            {"a 400-digit integer", QByteArray(400, '9'), false},
        };
        for (const auto &n : numbers) {
            QTest::addRow("card number %s", n.name) << false << QStringLiteral("number") << n.value << (n.taken ? QString() : cardNumber);
            QTest::addRow("game number %s", n.name) << true << QStringLiteral("number") << n.value << (n.taken ? QString() : gameNumber);
        }
        QTest::newRow("card number 0") << false << QStringLiteral("number") << QByteArray("0") << QString();
        QTest::newRow("game number 0") << true << QStringLiteral("number") << QByteArray("0") << gameNumber;

        // 0 is valid in a grid, where it marks an empty cell, but not among the drawn numbers,
        // which start at 1.
        QTest::newRow("cells 0 and 90") << false << QStringLiteral("numbersList") << QByteArray("[[0,90],[5]]") << QString();
        QTest::newRow("cell 91") << false << QStringLiteral("numbersList") << QByteArray("[[0,91]]") << rows;
        QTest::newRow("cell -1") << false << QStringLiteral("numbersList") << QByteArray("[[1],[-1]]") << rows;
        // In an integer field a number too large for a double is reported as out of range, whereas
        // 2.5 in cardRefusals is reported as the wrong kind.
        QTest::newRow("cell 1e400") << false << QStringLiteral("numbersList") << QByteArray("[[1e400]]") << rows;
        QTest::newRow("cell 2^63 - 1") << false << QStringLiteral("numbersList") << QByteArray("[[9223372036854775807]]") << rows;
        // A cell of the wrong kind is named as such, even after one out of range.
        QTest::newRow("cell 91 then a text") << false << QStringLiteral("numbersList") << QByteArray("[[91],[\"1\"]]")
                                             << QStringLiteral("\"numbersList\" doit être une liste de lignes, chacune une liste d'entiers");
        QTest::newRow("flat cell 91") << false << QStringLiteral("flatNumbersList") << QByteArray("[0,91]") << flat;
        QTest::newRow("flat cell 2^53 + 1") << false << QStringLiteral("flatNumbersList") << QByteArray("[9007199254740993]") << flat;

        QTest::newRow("drawn 1 and 90") << true << QStringLiteral("drawnNumbersList") << QByteArray("[1,90]") << QString();
        QTest::newRow("drawn 0") << true << QStringLiteral("drawnNumbersList") << QByteArray("[5,0]") << drawn;
        QTest::newRow("drawn 91") << true << QStringLiteral("drawnNumbersList") << QByteArray("[91]") << drawn;
        QTest::newRow("drawn -1") << true << QStringLiteral("drawnNumbersList") << QByteArray("[-1]") << drawn;
        QTest::newRow("drawn 2^63 - 1") << true << QStringLiteral("drawnNumbersList") << QByteArray("[9223372036854775807]") << drawn;
        QTest::newRow("drawn 1e400") << true << QStringLiteral("drawnNumbersList") << QByteArray("[1e400]") << drawn;

        // Where a number is not an integer, too large for a double is no number.
        QTest::newRow("price 1e400") << false << QStringLiteral("price") << QByteArray("1e400")
                                     << QStringLiteral("\"price\" doit être un nombre");
        QTest::newRow("batch 1e400") << false << QStringLiteral("batch") << QByteArray("-1e400")
                                     << QStringLiteral("\"batch\" doit être un texte");
        QTest::newRow("prize ids 1e400") << true << QStringLiteral("prizeIds") << QByteArray("[1e400]")
                                         << QStringLiteral("\"prizeIds\" doit être une liste de textes");
    }
    void integerRanges()
    {
        QFETCH(bool, game);
        QFETCH(QString, key);
        QFETCH(QByteArray, value);
        QFETCH(QString, refusal);
        // Through the text, as an import reads it: 1e400 is no double.
        Json object = game ? playedGame().toJson() : soldCard().toJson();
        // A Json value cannot hold 1e400 or 400 digits as written, so a marker text goes in first
        // and is swapped for the raw digits once serialized. The quotes are part of the search,
        // which leaves the @ inside the card's email alone; no sample text may be exactly "@".
        object[key.toStdString()] = "@";
        const QByteArray fileText = toCompactJson(Json::array({object})).replace("\"@\"", value);
        const Json element = parseJson(fileText).at(0);
        // errorOf gives an empty text when nothing is thrown, which is what the accepted rows
        // expect.
        const QString error = errorOf([&] {
            if (game)
                Game::fromJson(element);
            else
                LottoCard::fromJson(element);
        });
        QCOMPARE(error, refusal);
        // Being accepted is not enough: the number read is printed again and compared digit by
        // digit, so a rounding on the way would show.
        if (refusal.isEmpty() && key == QLatin1String("number")) {
            const qint64 number = game ? Game::fromJson(element).number : LottoCard::fromJson(element).number;
            QCOMPARE(QByteArray::number(number), value);
        }
    }

    // The form fields read through the same ranges.
    void readFieldInteger_data()
    {
        QTest::addColumn<QString>("text");
        // The two markers cannot clash with a real result, since the range used here starts at 0.
        QTest::addColumn<qint64>("value"); // -2: no integer, -3: out of range
        QTest::newRow("2^53") << QStringLiteral("9007199254740992") << MaxStoredInteger;
        QTest::newRow("2^53 + 1") << QStringLiteral("9007199254740993") << qint64(-3);
        QTest::newRow("2^63 - 1") << QStringLiteral("9223372036854775807") << qint64(-3);
        // Too long for 64 bits but made only of digits, so it counts as out of range and not as
        // something other than an integer.
        QTest::newRow("beyond 64 bits") << QStringLiteral("99999999999999999999") << qint64(-3);
        QTest::newRow("-1") << QStringLiteral("-1") << qint64(-3);
        QTest::newRow("0") << QStringLiteral("0") << qint64(0);
        QTest::newRow("sign and spaces") << QStringLiteral(" +40 ") << qint64(40);
        // A form field takes no exponent, so this is not an integer at all, while the same text in
        // a JSON integer field is out of range.
        QTest::newRow("1e400") << QStringLiteral("1e400") << qint64(-2);
        QTest::newRow("7a") << QStringLiteral("7a") << qint64(-2);
        QTest::newRow("sign alone") << QStringLiteral("-") << qint64(-2);
        QTest::newRow("empty") << QString() << qint64(-2);
    }
    void readFieldInteger()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        // The qualification is needed: inside the class, the plain name finds this test method and
        // hides the function under test.
        const FieldInteger read = ferovine::readFieldInteger(text, IntegerRanges::CardNumber);
        QCOMPARE(read.outOfRange, value == -3);
        QCOMPARE(read.value, value >= 0 ? std::optional<qint64>(value) : std::nullopt);
    }

    // A number too large for a double spoils only the element that holds
    // it; one too close to 0 reads as 0, and texts are left alone.
    void numberTooLargeForADouble()
    {
        // The first batch holds 1e400 on both sides of escaped quotes, so handling that lost track
        // of where a text ends would alter it. The last price has 17 digits and equals
        // 1.7976931348623157e308, the largest finite double: its exponent alone does not tell
        // whether it fits.
        const Json array = parseJson(
            "[{\"number\":1,\"batch\":\"1e400 \\\"x\\\" 1e400\"},{\"number\":-1e999,\"price\":1e-400},"
            "{\"price\":1.5e308},{\"price\":17976931348623157e292}]");
        QCOMPARE(array.size(), std::size_t(4));
        const LottoCard first = LottoCard::fromJson(array[0]);
        QCOMPARE(first.batch, QStringLiteral("1e400 \"x\" 1e400"));
        QCOMPARE(errorOf([&] { LottoCard::fromJson(array[1]); }),
                 QStringLiteral("\"number\" doit être un entier entre 0 et 9007199254740992"));
        QCOMPARE(*LottoCard::fromJson(array[2]).price, 1.5e308);
        QCOMPARE(*LottoCard::fromJson(array[3]).price, 17976931348623157e292);
        // The number is refused before the price is reached, so it is removed from a copy to let
        // 1e-400 be read.
        Json underflow = array[1];
        underflow.erase("number");
        QCOMPARE(*LottoCard::fromJson(underflow).price, 0.0);
    }

    void exchangeArrays()
    {
        std::vector<LottoCard> cards;
        cards.push_back(soldCard());
        cards.push_back(soldCard());
        // A different id on the second card lets the check on array[1] tell the two apart and so
        // prove their order.
        cards.back().id = newId();
        const QByteArray fromValues = toCompactJsonArray(cards);
        // The pointers stay valid because the vector no longer grows after this line. An array of
        // pointers must give the same bytes as one of values.
        QList<const LottoCard *> pointers = {&cards[0], &cards[1]};
        QCOMPARE(toCompactJsonArray(pointers), fromValues);
        QVERIFY(fromValues.startsWith("[{\"id\":\"" + CardId.toLatin1() + "\",\"number\":12,"));
        QVERIFY(!fromValues.contains('\n'));
        // Looks for a space after a colon or comma next to a quote; this works because no text in
        // the sample card contains those sequences.
        QVERIFY(!fromValues.contains("\": ") && !fromValues.contains(", \""));

        const Json array = parseJson(fromValues);
        QVERIFY(array.is_array());
        QCOMPARE(array.size(), std::size_t(2));
        QCOMPARE(LottoCard::fromJson(array[1]).id, cards[1].id);

        // An empty list gives an empty array, not null, so the result can still be read as an
        // exchange file.
        QCOMPARE(toCompactJsonArray(QList<Game>()), QByteArray("[]"));
        std::vector<std::unique_ptr<Game>> games;
        games.push_back(std::make_unique<Game>(playedGame()));
        QVERIFY(toCompactJsonArray(games).startsWith("[{\"id\":"));

        // Only the first 29 characters are compared, which leaves the rest of the message free to
        // change.
        QCOMPARE(errorOf([] { parseJson("[{\"number\":1"); }).left(29),
                 QStringLiteral("Le texte n'est pas du JSON va"));
        // The oversized number comes before the point where the text breaks off; tolerating it
        // must not hide the syntax error.
        QCOMPARE(errorOf([] { parseJson("[{\"number\":-1e600},{\"number\":1"); }).left(29),
                 QStringLiteral("Le texte n'est pas du JSON va"));
    }
};

// The class is declared in a source file, so its moc output has to be included below it; without
// that, the code Q_OBJECT declares would be undefined at link time.
FEROVINE_TEST_MAIN(TestJsonForms)
#include "tst_jsonforms.moc"
