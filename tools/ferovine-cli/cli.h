#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace ferovine {
class Evening;
}

namespace cli {

// A failure that ends the command: the message goes to standard error as one
// line and the process exits with `status`.
struct Failure : std::runtime_error {
    Failure(const QString &message, int exitStatus = 2)
        : std::runtime_error(message.toStdString()), status(exitStatus) {}
    int status;
};

// The words after the command name, with the options common to every command.
class Arguments {
public:
    explicit Arguments(QStringList words) : m_words(std::move(words)) {}

    // Takes "--name" away; true when it was there.
    bool takeFlag(const QString &name);
    // Takes "--name VALUE" (or "--name=VALUE") away.
    std::optional<QString> takeOption(const QString &name);
    // Takes the next word that is not an option.
    std::optional<QString> takePositional();
    // Fails on anything left over.
    void expectNothingLeft() const;

    // The data folder: --dir, else the documents folder. It must exist.
    QString takeDataDir();

private:
    QStringList m_words;
};

// The evening of the data folder `dir`, with the user's preferences, as
// the application builds it at start.
ferovine::Evening openEvening(const QString &dir);

void print(const QString &line);

// The commands. Each returns the exit status.
int runStats(Arguments &args);
int runCheck(Arguments &args);
int runGenerate(Arguments &args);
int runPrint(Arguments &args);
int runExportCards(Arguments &args);
int runImportCards(Arguments &args);
int runPlay(Arguments &args);
int runNextGame(Arguments &args);
int runExportGames(Arguments &args);
int runImportGames(Arguments &args);
int runSalvage(Arguments &args);
int runReport(Arguments &args);
int runSell(Arguments &args);

} // namespace cli
