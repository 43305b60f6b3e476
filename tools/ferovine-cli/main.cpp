// ferovine-cli: data care and scripted preparation, over the same core code
// as the application.
#include "cli.h"

#include "models/error.h"

#include <QCoreApplication>
#include <cstdio>
#include <functional>
#include <map>

namespace {

// The limit of 10000 is written out by hand here, while generate takes its own from
// CardBook::MaxBatch; a change of that constant must be carried over to this text.
const char *const Usage =
    "Usage : ferovine-cli <commande> [options]\n"
    "        ferovine-cli --version\n"
    "\n"
    "Commandes :\n"
    "  stats [--json] [--dir DOSSIER]   chiffres du tableau de bord\n"
    "  check [--dir DOSSIER]            vérifie les fichiers de données sans les modifier\n"
    "  generate --count N [--planches 6|3] [--batch LOT] [--dir DOSSIER]\n"
    "                                   crée un lot de N cartons (1 à 10000), ou avec\n"
    "                                   --planches N planches de 6 cartons (les 90 numéros)\n"
    "                                   ou de 3 cartons (45 numéros différents)\n"
    "  print (--all | --new) [--per-page 2|6] [--out FICHIER] [--dir DOSSIER]\n"
    "                                   écrit le PDF des cartons (tous ou nouveaux), 2 ou\n"
    "                                   6 par page (une planche de six par page)\n"
    "  export-cards DOSSIER [--dir DOSSIER]\n"
    "                                   exporte les cartons en JSON dans DOSSIER\n"
    "  import-cards FICHIER [--dir DOSSIER]\n"
    "                                   importe les cartons d'un fichier JSON\n"
    "  play N [N ...] [--dir DOSSIER]   tire les numéros comme la saisie au clavier du tirage\n"
    "                                   et affiche les nouveaux gagnants\n"
    "  next-game [--dir DOSSIER]        termine la partie en cours et démarre la suivante\n"
    "                                   (tirage libre quand il n'en reste aucune)\n"
    "  export-games DOSSIER [--dir DOSSIER]\n"
    "                                   exporte les tirages en JSON dans DOSSIER\n"
    "  import-games FICHIER [--dir DOSSIER]\n"
    "                                   importe les tirages d'un fichier JSON\n"
    "  report --out FICHIER.pdf [--csv DOSSIER_CSV] [--dir DOSSIER]\n"
    "                                   écrit le bilan de la soirée en PDF et, avec --csv,\n"
    "                                   ventes.csv, lots.csv et parties.csv dans DOSSIER_CSV\n"
    "  sell --tariff TARIF [--payment espèces|chèque|carte] [--buyer NOM] [--cards N,...]\n"
    "       [--dir DOSSIER]             vend à l'entrée au tarif TARIF les prochains cartons\n"
    "                                   (ou planches) à vendre, ou les cartons N,...\n"
    "  salvage FICHIER [--dir DOSSIER]  remet dans sa boîte ce qu'une ouverture a coupé d'un\n"
    "                                   fichier endommagé (FICHIER : <boîte>.box.coupure-<date>)\n"
    "\n"
    "DOSSIER : dossier des données (par défaut, le dossier Documents).\n";

// Errors go to standard error so that standard output holds only results a script can read. The
// message is passed as an argument of the format, so a percent sign in it is printed as it stands.
void printError(const QString &message)
{
    std::fprintf(stderr, "ferovine-cli : %s\n", message.toUtf8().constData());
}

} // namespace

int main(int argc, char **argv)
{
    // Must exist before arguments() is called. The event loop is never started: a command runs to
    // its end and its return value becomes the exit status.
    QCoreApplication app(argc, argv);
    // Qt derives per-application paths and default settings locations from these two names, so
    // they are set before a command can ask for one.
    QCoreApplication::setApplicationName(QStringLiteral("Ferovine"));
    QCoreApplication::setOrganizationName(QStringLiteral("Ferovine"));

    QStringList words = app.arguments().mid(1);
    // Usage that was asked for is a result: standard output, status 0. With no words at all it is
    // an error: standard error, status 2. Only the first word is looked at, so in "check --help"
    // the flag reaches the command, where expectNothingLeft refuses it.
    if (words.isEmpty() || words.first() == QLatin1String("--help") || words.first() == QLatin1String("-h")) {
        std::fputs(Usage, words.isEmpty() ? stderr : stdout);
        return words.isEmpty() ? 2 : 0;
    }
    if (words.first() == QLatin1String("--version")) {
        std::printf("ferovine-cli %s\n", FEROVINE_VERSION);
        return 0;
    }
    // The handlers share one signature, which lets a single lookup replace a chain of comparisons.
    // A new command needs an entry here, a declaration in cli.h and its lines in Usage.
    const std::map<QString, std::function<int(cli::Arguments &)>> commands = {
        {QStringLiteral("stats"), cli::runStats},
        {QStringLiteral("check"), cli::runCheck},
        {QStringLiteral("generate"), cli::runGenerate},
        {QStringLiteral("print"), cli::runPrint},
        {QStringLiteral("export-cards"), cli::runExportCards},
        {QStringLiteral("import-cards"), cli::runImportCards},
        {QStringLiteral("play"), cli::runPlay},
        {QStringLiteral("next-game"), cli::runNextGame},
        {QStringLiteral("export-games"), cli::runExportGames},
        {QStringLiteral("import-games"), cli::runImportGames},
        {QStringLiteral("salvage"), cli::runSalvage},
        {QStringLiteral("report"), cli::runReport},
        {QStringLiteral("sell"), cli::runSell},
    };
    // Taken off the list so that the command sees only what follows; otherwise its own name would
    // be the first positional word.
    const QString name = words.takeFirst();
    const auto command = commands.find(name);
    if (command == commands.end()) {
        printError(QStringLiteral("commande inconnue : %1 (voir --help)").arg(name));
        return 2;
    }
    cli::Arguments args(words);
    try {
        // Handlers report trouble by throwing, and the objects they hold are destroyed on the way
        // here, before the message is printed.
        return command->second(args);
    } catch (const cli::Failure &f) {
        // Failure stored the text as UTF-8 and fromStdString reads it as UTF-8, so accents
        // survive. This handler stands before the std::exception one, which would also match a
        // Failure and lose its status.
        printError(QString::fromStdString(f.what()));
        return f.status;
    } catch (const ferovine::Error &e) {
        printError(e.message());
        return 2;
    } catch (const std::exception &e) {
        printError(QString::fromStdString(e.what()));
        return 2;
    }
}
