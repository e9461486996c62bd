/*
 * Turns a recipe read from a page or a file into the record to be stored. The overload for files
 * builds the note from yield and notes and hands the rest to the general one, which joins the
 * lines, applies the text rules to values that are not empty and, given a look-up, sets the
 * category from the recipe's words. JedenRadek and RadkyCrLf settle the line breaks of name,
 * author, ingredients and procedure before the rules see them; the note is only trimmed first.
 */
#include "imports/RecipeMapping.h"

#include "core/Ingredients.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "core/TextUtils.h"
#include "imports/ImportCategories.h"

#include <QRegularExpression>

#include <algorithm>

PravidlaTextu PravidlaTextu::zNastaveni()
{
    return PravidlaTextu(SettingOn(Setting::ImportUpravaFormatuSurovin), SettingOn(Setting::ImportKonverzeZlomku),
                         SettingOn(Setting::ImportPrevodNaMale));
}

QString PravidlaTextu::nazev(const QString& text) const
{
    const QString t = UpravaKoncuRadku(UpravaTextu(text));
    return m_prevodNaMale ? UpravaVelkychPismen(t) : t;
}

QString PravidlaTextu::suroviny(const QString& text) const
{
    QString t = UpravaTextu(text);
    // Imports pass the list twice through the ingredient treatment, as the older program did.
    if (m_upravaSurovin)
        t = UpravaSurovin(UpravaSurovin(t));
    if (m_konverzeZlomku)
        t = PrevodZlomku(t);
    return t;
}

QString PravidlaTextu::postup(const QString& text, bool zlomky) const
{
    const QString t = UpravaKoncuRadku(UpravaTextu(text));
    return m_konverzeZlomku && zlomky ? PrevodZlomku(t) : t;
}

QString PravidlaTextu::text(const QString& text) const
{
    return UpravaKoncuRadku(UpravaTextu(text));
}

QString RadkyCrLf(const QString& text)
{
    const auto zlom = [](QChar c) { return c == QLatin1Char('\n') || c == QChar(0x2028) || c == QChar(0x2029); };
    // One pass: CR followed by any line break counts once, as CR LF does.
    QString t;
    // Each lone break grows by one character. The reserve covers about one break in 16 characters,
    // so 160 characters reserve 178; a text with more breaks only reallocates.
    t.reserve(text.size() + text.size() / 16 + 8);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            // The second half of a pair is skipped here. CR LF LF therefore gives two breaks, and
            // so does CR CR, because `zlom` leaves CR out.
            if (i + 1 < n && zlom(text[i + 1]))
                ++i;
            t += QLatin1String("\r\n");
        } else if (zlom(c)) {
            t += QLatin1String("\r\n");
        } else {
            t += c;
        }
    }
    return t;
}

QString JedenRadek(const QString& text)
{
    // A whole run of breaks with its blanks becomes one blank, so a name with an empty line in its
    // middle still reads as one line.
    static const QRegularExpression zalomeni(QStringLiteral("\\s*[\\r\\n\\x{2028}\\x{2029}]+\\s*"));
    QString t = text.trimmed();
    // Most values hold no break: no need to run the expression.
    if (std::any_of(t.cbegin(), t.cend(), [](QChar c) {
            return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0x2028) || c == QChar(0x2029);
        }))
        t.replace(zalomeni, QStringLiteral(" "));
    return t;
}

std::optional<int> KategorieSlov(const QStringList& slova, HledaniKategorie& hledani)
{
    // A word that names a category anywhere among them comes before any word Konverze maps.
    for (const QString& slovo : slova)
        if (const std::optional<int> k = KategorieHodnoty(slovo.trimmed()))
            return k;
    for (const QString& slovo : slova)
        if (const std::optional<int> k = hledani.kategorie(slovo.trimmed()))
            return k;
    return std::nullopt;
}

ReceptKUlozeni MapovaniReceptu(const ReceptZeSchematu& recept, const QString& poznamka, const PravidlaTextu& pravidla,
                               ZdrojReceptu zdroj, HledaniKategorie* hledani)
{
    ReceptKUlozeni v;
    RecipeRecord& z = v.zaznam;
    // Each rule once, on what the source gives: an empty value stays empty.
    const auto neprazdny = [](const QString& t) { return !t.isEmpty(); };
    if (const QString t = JedenRadek(recept.nazev); neprazdny(t))
        z.nazev = pravidla.nazev(t);
    const QString suroviny = RadkyCrLf(recept.suroviny.join(QLatin1Char('\n'))).trimmed();
    if (neprazdny(suroviny)) {
        z.suroviny = pravidla.suroviny(suroviny);
        // A price beside an ingredient ("$6.99") is no amount: it keeps its decimal point.
        static const QRegularExpression cena(QStringLiteral("[$\u20AC\u00A3]\\s?\\d+\\.\\d+"));
        // The prices are collected from the text before the rules, where they still have their
        // point. "$6.99" is then looked for as "$6,99" in the treated text and put back; where the
        // rules left the point alone, nothing is found and nothing changes.
        for (auto it = cena.globalMatch(suroviny); it.hasNext();) {
            const QString zapsana = it.next().captured();
            z.suroviny.replace(QString(zapsana).replace(QLatin1Char('.'), QLatin1Char(',')), zapsana);
        }
    }
    if (const QString t = RadkyCrLf(recept.postup.join(QLatin1Char('\n'))).trimmed(); neprazdny(t))
        z.postup = pravidla.postup(t, zdroj == ZdrojReceptu::Soubor);
    // Zero servings count as not given, while zero minutes are a value and only a negative time
    // means none.
    if (recept.porce > 0)
        z.pocetOsob = recept.porce;
    if (recept.minuty >= 0)
        z.casovaNarocnost = recept.minuty;
    // A page that names no author leaves it unknown: its site is no author.
    if (const QString t = JedenRadek(recept.autor); neprazdny(t))
        z.autor = pravidla.text(t);
    if (const QString t = poznamka.trimmed(); neprazdny(t))
        z.poznamka = pravidla.text(t);
    // Categories stand before keywords, so within each pass of KategorieSlov a category wins. A
    // keyword that itself names a category still beats a category that only the conversion table
    // maps.
    v.slova = recept.kategorie + recept.klicovaSlova;
    // Without a look-up the category stays unset and no database is asked, which lets
    // CteniDavekSouboru map records on the thread pool. The words stay in `slova` for
    // PrevodReceptuNaZaznamy::pridat to find the category later.
    if (hledani)
        if (const std::optional<int> k = KategorieSlov(v.slova, *hledani))
            z.kategorie = *k;
    v.obrazek = recept.obrazek;
    return v;
}

ReceptKUlozeni MapovaniReceptu(const ReceptZeSouboru& recept, const PravidlaTextu& pravidla, HledaniKategorie* hledani)
{
    // A yield of "24 cookies" becomes a first line of caption, colon and "24 cookies", with the
    // notes on the next line. If both are blank the joined note is empty and the record gets none.
    QStringList casti;
    if (!recept.vytezek.trimmed().isEmpty())
        casti << TextLokalizace(QStringLiteral("RF020")) + QStringLiteral(": ") + recept.vytezek.trimmed();
    if (!recept.poznamka.trimmed().isEmpty())
        casti << recept.poznamka.trimmed();
    ReceptKUlozeni v = MapovaniReceptu(recept.recept, casti.join(QStringLiteral("\r\n")), pravidla, ZdrojReceptu::Soubor,
                                       hledani);
    // The name the file gives its picture takes precedence over the address in the recipe itself.
    if (!recept.obrazekNazev.isEmpty())
        v.obrazek = recept.obrazekNazev;
    return v;
}
