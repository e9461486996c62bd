/*
 * Reads the published package list, sorts out the entries that may be used and tells which of them
 * were not imported before. NacteniSeznamuBalicku decodes the file and passes its text to
 * RozborSeznamuBalicku; ZnameBalicky supplies the recorded names that NoveBalicky then filters by.
 * Names are checked during parsing, and the members of BalicekNaWebu build on that check.
 */
#include "online/NetPackageList.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Online.h"
#include "core/TextEncoding.h"

#include <QFile>
#include <QRegularExpression>

QString BalicekNaWebu::nazev() const
{
    // Relies on the four-character ending that the parser has checked: "20240115.mvf" gives
    // "20240115".
    return soubor.left(soubor.size() - 4);
}

QString BalicekNaWebu::cestaNaWebu() const
{
    return QLatin1Char('/') + soubor;
}

QString BalicekNaWebu::zobrazeni() const
{
    const QString n = nazev();
    // Cuts by position without testing for a date: "20240115" gives "15.01.2024".
    QString text = n.mid(6, 2) + QLatin1Char('.') + n.mid(4, 2) + QLatin1Char('.') + n.mid(0, 4);
    if (!popisek.isEmpty())
        text += QStringLiteral(" - ") + popisek;
    return text;
}

bool JePlatnyNazevBalicku(const QString& nazev)
{
    static const QRegularExpression vzor(QStringLiteral("^[A-Za-z0-9._-]{1,100}\\.mvf$"));
    // The pattern admits single dots within the name, so two in a row need a test of their own.
    // The ending must be in lower case.
    return vzor.match(nazev).hasMatch() && !nazev.contains(QLatin1String(".."));
}

namespace {
bool jeVelikost(const QString& text)
{
    // Eighteen digits always fit into 64 bits, so the later toLongLong() cannot overflow.
    static const QRegularExpression cislice(QStringLiteral("^[0-9]{1,18}$"));
    return cislice.match(text).hasMatch();
}

bool jeStrankaHTML(const QString& prvniRadek)
{
    // Web servers answer a missing file with a page of their own, not always a declared one.
    const QString t = prvniRadek.trimmed();
    return t.startsWith(QLatin1String("<!")) || t.startsWith(QLatin1String("<html"), Qt::CaseInsensitive);
}
}

SeznamBalicku RozborSeznamuBalicku(const QString& text, bool posledniRadekJeZaznam)
{
    SeznamBalicku s;
    const QStringList radky = TextEncoding::splitLines(text);
    if (radky.isEmpty()) {
        s.stav = SeznamBalicku::Prazdny;
        return s;
    }
    if (jeStrankaHTML(radky.first())) {
        s.stav = SeznamBalicku::StrankaHTML;
        return s;
    }
    // With false, three lines without "[END]" yield at most two entries; with true, all three are
    // read.
    const qsizetype pocet = posledniRadekJeZaznam ? radky.size() : radky.size() - 1;
    for (qsizetype i = 0; i < pocet; ++i) {
        const QString& radek = radky[i];
        if (radek == QLatin1String("[END]"))
            break;
        const QStringList pole = radek.split(QLatin1Char(';'));
        if (pole.size() < 3) {
            s.stav = SeznamBalicku::ChybnyRadek;
            s.chybnyRadek = int(i + 1);
            // Entries read before the faulty line are dropped too, so a damaged list is never used
            // in part.
            s.balicky.clear();
            return s;
        }
        BalicekNaWebu b;
        b.popisek = pole[0].trimmed();
        b.velikost = pole[1].trimmed();
        b.soubor = pole[2].trimmed();
        // The digits are tested before the conversion. An entry that fails is only counted, while
        // too few fields reject the whole list.
        if (!JePlatnyNazevBalicku(b.soubor) || !jeVelikost(b.velikost)
            || b.velikost.toLongLong() > Online::kMaxDownloadBytes) {
            ++s.vynechano;
            continue;
        }
        s.balicky.append(b);
    }
    return s;
}

bool NacteniSeznamuBalicku(const QString& cesta, bool posledniRadekJeZaznam, SeznamBalicku* seznam)
{
    QFile f(cesta);
    if (cesta.isEmpty() || !f.open(QIODevice::ReadOnly))
        return false;
    // The downloader never keeps more than this.
    const QByteArray bytes = f.read(Online::kMaxDownloadBytes + 1);
    // One byte more than the limit was requested, so an oversized file shows without being read
    // whole. `*seznam` is unchanged on failure.
    if (f.error() != QFileDevice::NoError || bytes.size() > Online::kMaxDownloadBytes)
        return false;
    *seznam = RozborSeznamuBalicku(TextEncoding::decode(bytes), posledniRadekJeZaznam);
    return true;
}

bool ZnameBalicky(QSet<QString>* nazvy)
{
    nazvy->clear();
    SqlConnection* c = Spojeni();
    if (!c) {
        Dialogs::unexpectedError(QStringLiteral("Spojení s databází není otevřeno."));
        return false;
    }
    SqlQuery q(*c, QStringLiteral("SELECT NameR FROM NetRecept"));
    while (q.next())
        if (!q.isNull(0))
            nazvy->insert(q.text(0));
    // next() ends the loop on an error as well as after the last row; after a failure the set may
    // hold only part of the names.
    if (q.failed()) {
        Dialogs::unexpectedError(q.failure().message);
        return false;
    }
    return true;
}

QVector<BalicekNaWebu> NoveBalicky(const QVector<BalicekNaWebu>& seznam, const QSet<QString>& zname)
{
    QVector<BalicekNaWebu> nove;
    for (const BalicekNaWebu& b : seznam)
        if (!zname.contains(b.soubor))
            nove.append(b);
    return nove;
}
