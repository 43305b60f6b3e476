#pragma once

#include "print/cardpdf.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

class QTemporaryDir;

namespace ferovine {

// The publisher's web site host printed next to the icon of every card.
QString cardsWebsite();

// The application icon and the bundled fonts of the cards document, read
// from the resources the first time a document is made.
class CardPrintResources {
public:
    CardPrintResources();
    ~CardPrintResources();
    CardPdfOptions options();

private:
    bool m_loaded = false;
    QByteArray m_icon;
    std::unique_ptr<QTemporaryDir> m_fontDir;
};

// One print of cards: what the document shows of each card, taken on the
// owner's thread, and the document's path. `run` is thread-safe.
struct CardPrintJob {
    struct Result {
        QString failure;
        QString warning; // the document was written, with something left out (LogoNotReadable)
        // The QR pictures made for cards that had none, by position in the job.
        QHash<int, QByteArray> madeQr;
        bool ok() const { return failure.isEmpty(); }
    };

    QList<QString> ids;
    QList<PrintedCard> printed;
    // Positions of the cards that have no QR picture yet: the job makes it.
    QList<int> withoutPicture;
    QString path;
    CardPdfOptions options;

    int size() const { return int(printed.size()); }
    // Makes the missing QR pictures, builds the document and writes it.
    Result run(const PrintProgress &progress = {}) const;
};

} // namespace ferovine
