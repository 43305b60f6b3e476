// Writes the application icon at the sizes of the desktop's icon theme:
//   ferovine-icon-sizes SOURCE.png OUTPUT_DIR NAME SIZE...
// gives OUTPUT_DIR/<size>x<size>/apps/NAME.png for each size.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 5) {
        std::fputs("usage : ferovine-icon-sizes SOURCE.png DOSSIER NOM TAILLE...\n", stderr);
        return 2;
    }
    const QImage source(QString::fromLocal8Bit(argv[1]));
    if (source.isNull()) {
        std::fprintf(stderr, "icône illisible : %s\n", argv[1]);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        const int size = QString::fromLatin1(argv[i]).toInt();
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        if (size <= 0 || !out.mkpath(folder))
            return 1;
        const QImage scaled = source.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (!scaled.save(out.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".png"))))
            return 1;
    }
    return 0;
}
