/*
 * Wraps one libharu document from creation to its serialised bytes. The constructor registers
 * onError(), which only records a failure; check() later turns that record into an exception, so
 * callers run check() after a group of libharu calls. text() picks a font and encodes the string
 * to match it, going from the standard font to a fallback font and then to question marks. bytes()
 * comes last and hands out the finished document.
 */
#include "pdfdocument.h"

#include "models/error.h"
#include "print/cardpdf.h"

#include <QFile>
#include <QLoggingCategory>

namespace ferovine {

namespace {

Q_LOGGING_CATEGORY(lcPdf, "ferovine.print")

} // namespace

QString pdfNotWrittenText()
{
    return QStringLiteral("Impossible d'écrire le fichier PDF. Fermez-le s'il est ouvert, puis réessayez.");
}

// Only the first error is kept, since later ones are often mere consequences of it. Nothing is
// thrown here, because the caller is C code.
void PdfDocument::onError(HPDF_STATUS error, HPDF_STATUS detail, void *state)
{
    auto *errors = static_cast<ErrorState *>(state);
    if (errors->first == HPDF_OK) {
        errors->first = error;
        errors->detail = detail;
    }
}

PdfDocument::PdfDocument(const QString &fallbackRegularFont, const QString &fallbackBoldFont)
    : m_fallbackRegularFont(fallbackRegularFont), m_fallbackBoldFont(fallbackBoldFont)
{
    m_doc.reset(HPDF_New(onError, &m_errors));
    if (!m_doc)
        throw Error(QStringLiteral("Impossible de créer le document PDF"));
    HPDF_SetCompressionMode(m_doc.get(), HPDF_COMP_ALL);
    m_regular = HPDF_GetFont(m_doc.get(), "Helvetica", "WinAnsiEncoding");
    m_bold = HPDF_GetFont(m_doc.get(), "Helvetica-Bold", "WinAnsiEncoding");
    check("fonts");
}

HPDF_Page PdfDocument::addA4Page()
{
    // Checked before the size is set, as a failed call leaves no page to work on.
    HPDF_Page page = HPDF_AddPage(m_doc.get());
    check("page");
    HPDF_Page_SetWidth(page, HPDF_REAL(A4Width));
    HPDF_Page_SetHeight(page, HPDF_REAL(A4Height));
    return page;
}

void PdfDocument::check(const char *step)
{
    if (m_errors.first == HPDF_OK)
        return;
    // The error is printed in hexadecimal and its detail in decimal: 4117 with detail 0 at step
    // "save" ends in "(save) : 0x1015/0".
    throw Error(QStringLiteral("Erreur PDF (%1) : 0x%2/%3")
                    .arg(QString::fromLatin1(step))
                    .arg(m_errors.first, 0, 16)
                    .arg(m_errors.detail));
}

void PdfDocument::resetError()
{
    // Both records must go: ours would make the next check() throw, and libharu's own would make
    // its later calls fail.
    m_errors = {};
    HPDF_ResetError(m_doc.get());
}

HPDF_Font PdfDocument::fallbackFont(bool bold)
{
    HPDF_Font &font = bold ? m_ttfBold : m_ttfRegular;
    const QString &path = bold ? m_fallbackBoldFont : m_fallbackRegularFont;
    if (font || path.isEmpty())
        return font;
    // libharu knows the "UTF-8" encoding only after this call, so it precedes the first
    // HPDF_GetFont() that names it.
    if (!m_utf) {
        HPDF_UseUTFEncodings(m_doc.get());
        m_utf = true;
    }
    const char *name = HPDF_LoadTTFontFromFile(m_doc.get(), QFile::encodeName(path).constData(), HPDF_TRUE);
    if (name)
        font = HPDF_GetFont(m_doc.get(), name, "UTF-8");
    // An unusable font is not fatal: the error is dropped so that the document can go on, and
    // text() falls through to question marks.
    if (!font) {
        qCWarning(lcPdf) << "Fallback font not usable:" << path;
        resetError();
    }
    return font;
}

PdfDocument::Text PdfDocument::text(const QString &s, bool bold)
{
    if (auto ansi = toWinAnsi(s))
        return {bold ? m_bold : m_regular, *ansi};
    if (HPDF_Font font = fallbackFont(bold))
        return {font, s.toUtf8()};
    // No font can show it: keep what the standard font has, mark the rest.
    QByteArray bytes;
    // Tested one by one, so a single foreign letter costs only itself: "Zoé Ж" becomes "Zoé ?".
    for (const QChar c : s) {
        const auto one = toWinAnsi(QString(c));
        bytes += one ? *one : QByteArray("?");
    }
    return {bold ? m_bold : m_regular, bytes};
}

QByteArray PdfDocument::bytes()
{
    HPDF_SaveToStream(m_doc.get());
    check("save");
    QByteArray out;
    out.resize(qsizetype(HPDF_GetStreamSize(m_doc.get())));
    // In: the room in the buffer. Out: the bytes really read, to which the result is cut.
    HPDF_UINT32 size = HPDF_UINT32(out.size());
    HPDF_ResetStream(m_doc.get());
    HPDF_ReadFromStream(m_doc.get(), reinterpret_cast<HPDF_BYTE *>(out.data()), &size);
    // Reading to the very end reports an end-of-stream "error".
    resetError();
    out.truncate(qsizetype(size));
    return out;
}

} // namespace ferovine
