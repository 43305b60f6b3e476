/*
 * Adds a translator holding a few French texts for Qt's own dialogs, looked up by context and
 * source text joined with '|'.
 */
#include "ui/app/toolkittexts.h"

#include <QCoreApplication>
#include <QHash>
#include <QTranslator>

namespace ferovine {

namespace {

// A translator that knows only the texts of Qt's standard dialog buttons.
class ToolkitTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    // No translation file is loaded, so the base class would call this translator empty.
    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        static const QHash<QByteArray, QString> texts{
            {"QPlatformTheme|OK", QStringLiteral("Valider")},
            {"QPlatformTheme|Cancel", QStringLiteral("Annuler")},
            {"QPlatformTheme|Open", QStringLiteral("Ouvrir")},
            {"ColorDialog|Color", QStringLiteral("Couleur")},
        };
        // An unknown key gives a null string, which makes Qt ask the next translator.
        return texts.value(QByteArray(context) + '|' + sourceText);
    }
};

} // namespace

void installToolkitTexts(QObject *owner)
{
    QCoreApplication::installTranslator(new ToolkitTexts(owner));
}

} // namespace ferovine
