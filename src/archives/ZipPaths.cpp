/*
 * Converts between entry paths with "/" and the separate folder and file name, with "\" between
 * folders, that the archive classes use.
 */
#include "archives/ZipPaths.h"

int ConvertSlashes(QString& text)
{
    int vysledek = 1;
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i] == QLatin1Char('/')) {
            text[i] = QLatin1Char('\\');
            vysledek = static_cast<int>(i) + 2;
        }
    return vysledek;
}

void SplitZipPath(QString& nazev, QString& slozka)
{
    const qsizetype nul = nazev.indexOf(QChar(0));
    if (nul >= 0)
        nazev.truncate(nul);
    // For "a/b.txt" p is 3: the folder is left(1), "a", and the name is mid(2), "b.txt".
    const int p = ConvertSlashes(nazev);
    slozka.clear();
    if (p > 1) {
        slozka = nazev.left(p - 2);
        nazev = nazev.mid(p - 1);
    }
}

QString JoinZipPath(const QString& slozka, const QString& nazev)
{
    if (slozka.isEmpty())
        return nazev;
    QString cesta = slozka + QLatin1Char('/') + nazev;
    cesta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return cesta;
}
