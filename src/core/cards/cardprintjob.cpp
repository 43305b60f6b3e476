/*
 * Prepares and runs one print of cards. CardPrintResources gathers the icon, the fonts and the web
 * site host into options; a job carries those with its cards, and run turns an Error into a
 * failure text in its Result rather than letting it through.
 */
#include "cardprintjob.h"

#include "models/error.h"
#include "models/qrcode.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

namespace ferovine {

namespace {

const QString IconResource = QStringLiteral(":/Ferovine/assets/icon/icon.png");
const QString FontResources = QStringLiteral(":/Ferovine/fonts/");

} // namespace

QString cardsWebsite()
{
    return QUrl(QStringLiteral(FEROVINE_WEBSITE)).host();
}

CardPrintResources::CardPrintResources() = default;
CardPrintResources::~CardPrintResources() = default;

CardPdfOptions CardPrintResources::options()
{
    if (!m_loaded) {
        // Set before the reading, so an icon or font that cannot be read is not tried again at the
        // next call.
        m_loaded = true;
        QFile icon(IconResource);
        if (icon.open(QIODevice::ReadOnly))
            m_icon = icon.readAll();
        // Texts that the standard fonts cannot show use the bundled TrueType fonts.
        m_fontDir = std::make_unique<QTemporaryDir>();
        for (const char *name : {"Roboto-Regular.ttf", "Roboto-Bold.ttf"})
            QFile::copy(FontResources + QLatin1String(name), m_fontDir->filePath(QLatin1String(name)));
    }
    CardPdfOptions options;
    options.iconPng = m_icon;
    options.website = cardsWebsite();
    for (auto [field, name] : {std::pair{&options.fallbackRegularFont, "Roboto-Regular.ttf"},
                               std::pair{&options.fallbackBoldFont, "Roboto-Bold.ttf"}}) {
        // Only a copy that exists is handed over. The path lies in m_fontDir, which QTemporaryDir
        // removes when it is destroyed, so this object must outlive the jobs using its options.
        const QString path = m_fontDir->filePath(QLatin1String(name));
        if (QFile::exists(path))
            *field = path;
    }
    return options;
}

CardPrintJob::Result CardPrintJob::run(const PrintProgress &progress) const
{
    Result result;
    try {
        // Cards without a QR picture (imported ones) get it first.
        for (const int i : withoutPicture)
            result.madeQr.insert(i, qrPicturePng(printed.at(i).qrPayload));
        result.warning = writeCardsPdf(path, printed, options, progress);
    } catch (const Error &e) {
        result.failure = e.message();
    }
    return result;
}

} // namespace ferovine
