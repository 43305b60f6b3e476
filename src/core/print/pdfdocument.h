#pragma once

#include <QByteArray>
#include <QString>
#include <hpdf.h>

#include <memory>

namespace ferovine {

// A4 portrait, in points.
inline constexpr double A4Width = 595.28;
inline constexpr double A4Height = 841.89;

// The French message of a PDF file that could not be written.
QString pdfNotWrittenText();

// One libharu document, as the card sheets and the evening's report write
// them: compressed, with Helvetica and Helvetica-Bold for what WinAnsi can
// show and, for any other text, the fallback TrueType fonts, loaded at their
// first use. libharu's errors are kept, the first one wins, and check()
// turns it into an Error.
class PdfDocument {
public:
    // A text ready for the page: its font and its bytes in that font's encoding.
    struct Text {
        HPDF_Font font;
        QByteArray bytes;
    };

    // Throws Error when libharu cannot make the document or its fonts.
    PdfDocument(const QString &fallbackRegularFont, const QString &fallbackBoldFont);
    // libharu keeps the address of the error state.
    PdfDocument(const PdfDocument &) = delete;
    PdfDocument &operator=(const PdfDocument &) = delete;

    HPDF_Doc doc() const { return m_doc.get(); }
    // A new A4 portrait page at the end of the document.
    HPDF_Page addA4Page();
    // Throws Error « Erreur PDF (<step>) : … » when libharu failed since the last reset.
    void check(const char *step);
    void resetError();
    // `s` in the standard font when it can, else in the fallback font; with
    // neither, the characters the standard font lacks become « ? ».
    Text text(const QString &s, bool bold);
    // The whole document, serialised in memory.
    QByteArray bytes();

private:
    struct ErrorState {
        HPDF_STATUS first = HPDF_OK;
        HPDF_STATUS detail = 0;
    };
    struct DocDeleter {
        void operator()(HPDF_Doc doc) const { HPDF_Free(doc); }
    };
    static void onError(HPDF_STATUS error, HPDF_STATUS detail, void *state);
    HPDF_Font fallbackFont(bool bold);

    QString m_fallbackRegularFont;
    QString m_fallbackBoldFont;
    ErrorState m_errors;
    std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, DocDeleter> m_doc;
    HPDF_Font m_regular = nullptr;
    HPDF_Font m_bold = nullptr;
    HPDF_Font m_ttfRegular = nullptr;
    HPDF_Font m_ttfBold = nullptr;
    bool m_utf = false;
};

} // namespace ferovine
