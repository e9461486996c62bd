/*
 * Loads one recipe into a record of texts, looks for a duplicate recipe, turns origins and
 * E-numbers into texts, and deletes recipes after a question. Reads go through OtevreniVysledku()
 * and the one result set behind VysledekDotazu(), or through ProvedeniSQL() for a single value.
 * NacteniReceptu(), ExistujeRecept() and SeznamEcek() replace that shared set, so a caller must
 * finish with its own rows before calling them. Deleting goes through RecipeStore::Writer instead,
 * which holds the whole batch in one transaction.
 */
#include "core/RecipeRecords.h"
#include "core/DatabaseDamage.h"
#include "core/RecipeStore.h"
#include "core/Categories.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Pictures.h"
#include "core/Region.h"
#include "core/TextUtils.h"

#include <QFile>
#include <QSet>
#include <QStringList>
#include <cmath>

namespace {

// The key of a rating or difficulty text: "M33" or "M35", the number and "0"; "" for 0.
QString levelText(const QString& prefix, const QString& number)
{
    // The key is joined from its parts: prefix M35 with number 3 gives the text key M3530.
    if (number.isEmpty() || number == QLatin1String("0"))
        return QString(QLatin1String(""));
    return TextLokalizace(prefix + number + QLatin1Char('0'));
}

QString yesNo(const QVariant& v)
{
    // Anything but the text True, a missing value included, counts as 0.
    return VariantText(v) == QLatin1String("True") ? QStringLiteral("1") : QStringLiteral("0");
}
}

QString& ZaznamReceptu::pole(int index)
{
    // Reuses the const overload so that the field order stands in one place; casting const away is
    // allowed because this overload is chosen for a non-const record.
    return const_cast<QString&>(static_cast<const ZaznamReceptu*>(this)->pole(index));
}

const QString& ZaznamReceptu::pole(int index) const
{
    // The position here is the public index, and it must follow the order of the struct's members.
    const QString* fields[kPocetPoli] = {&Kategorie,  &Nazev,     &Suroviny, &Postup,   &CasovaNarocnost,
                                         &Narocnost,  &Hodnoceni, &Puvod,    &Autor,    &PocetOsob,
                                         &Vyzkouseno, &Obrazek,   &Odeslano, &Poznamka, &Neprepocitavat};
    Q_ASSERT(index >= 0 && index < kPocetPoli);
    // Where the assertion is compiled out, an index outside the range is clamped: 20 gives field
    // 14, -1 gives field 0.
    return *fields[qBound(0, index, kPocetPoli - 1)];
}

QVariant NazevPuvodu(const QVariant& value)
{
    // The origins are the texts L1000, L1001 and L1002.
    const QString prefix = QStringLiteral("L100");
    const int type = value.typeId();
    const bool isNumber = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double
                          || type == QMetaType::UInt || type == QMetaType::ULongLong;
    const QString text = isNumber ? QString() : value.toString();
    // A number, or a text that reads as one, asks for the name: 2 builds the key L1002.
    if (isNumber || Region::isNumeric(text)) {
        const double n = isNumber ? value.toDouble() : Region::toNumber(text);
        return QVariant(TextLokalizace(prefix + Region::formatNumber(n)));
    }
    // 0 is the answer when no name matches, so an unknown text and the first origin give the same
    // result.
    int found = 0;
    for (int n = 0; n <= 2; ++n) {
        const QString name = TextLokalizace(prefix + QString::number(n));
        // A missing text matches nothing, not even an empty value.
        if (!name.isEmpty() && name.compare(text, Qt::CaseInsensitive) == 0)
            found = n;
    }
    return QVariant(found);
}

QString StaraPodobaUvozovek(const QString& text)
{
    if (!text.contains(QLatin1Char('\'')) && !text.contains(QLatin1Char('"')))
        return text;
    QString t = text;
    t.replace(QLatin1Char('\''), QChar(0x00B4));
    // A double quote grows to two accents, so the text gets longer: 5" becomes 5´´.
    t.replace(QLatin1Char('"'), QStringLiteral("\u00B4\u00B4"));
    return t;
}

bool ExistujeRecept(const QString& nazev, const QString& postup, const QString& vynechatID)
{
    // Names compare without regard to letter case, Czech letters included: the database's
    // like() folds every letter; the name's own wildcards are escaped.
    QString pattern = nazev;
    // The backslash goes first; later it would also double the ones put before % and _. The name
    // 50%_a ends as 50\%\_a.
    pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    pattern.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    pattern.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    // HodnotaSQL writes the texts True and False as '1' and '0'; like() ignores case anyway.
    if (pattern == QLatin1String("True") || pattern == QLatin1String("False"))
        pattern = pattern.toLower();
    QString sql = QStringLiteral("SELECT Postup FROM Recepty WHERE ");
    // A recipe stored by an older version holds its quotes as acute accents.
    const QString staraPodoba = StaraPodobaUvozovek(pattern);
    // An empty name may be stored as NULL or as an empty text, and LIKE does not match NULL.
    if (nazev.isEmpty())
        sql += QStringLiteral("(Nazev IS NULL OR Nazev='')");
    else if (staraPodoba == pattern)
        sql += QStringLiteral("Nazev LIKE ") + HodnotaSQL(pattern) + QStringLiteral(" ESCAPE '\\'");
    else
        sql += QStringLiteral("(Nazev LIKE ") + HodnotaSQL(pattern) + QStringLiteral(" ESCAPE '\\' OR Nazev LIKE ")
               + HodnotaSQL(staraPodoba) + QStringLiteral(" ESCAPE '\\')");
    if (!vynechatID.isEmpty())
        sql += QStringLiteral(" AND NOT ID=") + HodnotaSQL(vynechatID);
    sql += QLatin1Char(';');
    // A query that fails gives false, the same answer as finding no duplicate.
    if (!OtevreniVysledku(sql))
        return false;
    ResultSet& rs = VysledekDotazu();
    // Both sides are brought to the old quote form, so a procedure matches whichever way its
    // quotes were stored.
    const QString hledany = StaraPodobaUvozovek(postup);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        if (StaraPodobaUvozovek(rs.text(0)).compare(hledany, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString PopisEcka(const QString& cislo)
{
    const QString bar = QStringLiteral("|");
    // 18 digits fit in a qint64, whose largest value has 19, so toLongLong() below cannot
    // overflow.
    if (cislo.isEmpty() || cislo.size() > 18)
        return bar;
    for (const QChar c : cislo)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return bar;
    // Going through a number drops leading zeros: 0330 looks up 330.
    const QString n = QString::number(cislo.toLongLong());
    const QVariant found = ProvedeniSQL(QStringLiteral("SELECT E FROM Ecka WHERE E=") + n);
    if (JeSelhani(found) || JeOdmitnuto(found) || VariantText(found).isEmpty())
        return bar;
    const QString category = VariantText(ProvedeniSQL(QStringLiteral("SELECT Kategorie FROM Ecka WHERE E=") + n));
    const QString description = VariantText(ProvedeniSQL(QStringLiteral("SELECT Popis FROM Ecka WHERE E=") + n));
    return category + bar + description;
}

QString SeznamEcek(int kategorie)
{
    const QString sql = QStringLiteral("SELECT E FROM Ecka WHERE Kategorie=") + QString::number(kategorie)
                        + QStringLiteral(" ORDER BY E ASC;");
    if (!OtevreniVysledku(sql))
        return QString(QLatin1String(""));
    QStringList numbers;
    ResultSet& rs = VysledekDotazu();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        numbers.append(QLatin1Char('E') + VariantText(rs.field(0)));
    return numbers.join(QLatin1Char(','));
}

bool VymazaniReceptu(const QString& vybraneID, ProgressSink* progress)
{
    // Empty parts are dropped, so 12,,15 counts as two recipes.
    const QStringList ids = vybraneID.split(QLatin1Char(','), Qt::SkipEmptyParts);

    QString question = TextLokalizace(QStringLiteral("11309")) + QLatin1Char(' ');
    if (ids.size() == 1) {
        const QString name = VariantText(
            ProvedeniSQL(QStringLiteral("SELECT Nazev FROM Recepty WHERE ID=") + HodnotaSQL(ids.first())));
        question += TextLokalizace(QStringLiteral("11311")) + QLatin1Char('\n') + QLatin1Char('\'') + name
                    + QLatin1Char('\'');
    } else {
        question += TextLokalizace(QStringLiteral("11312"));
    }
    // The question is settled before the writer exists, so no transaction stays open while the
    // dialog waits.
    if (Dialogs::message(question, Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2,
                         TextLokalizace(QStringLiteral("11310")))
        != Msg::Yes)
        return false;

    const bool showProgress = ids.size() >= 2;
    const QString caption = TextLokalizace(QStringLiteral("11335"));
    ProgressScope shown(showProgress ? progress : nullptr, static_cast<int>(ids.size()), caption,
                        caption + QStringLiteral(" ..."), QStringLiteral("Vymazani"));
    // One transaction through the recipe store: one write to the disk instead of one per recipe.
    RecipeStore::Writer writer;
    // Remembers whether at least one delete succeeded. In the loop remove() stands left of ||, so
    // it still runs after an earlier success.
    bool deleted = false;
    for (qsizetype i = 0; i < ids.size() && writer.ok(); ++i) {
        shown.step(static_cast<int>(i + 1));
        // Only a delete that removed a row counts; a refused one is a failure.
        deleted = writer.remove(ids[i]) == RecipeStore::Result::Stored || deleted;
    }
    // All or nothing: when the writer has failed or the commit fails, the earlier deletes of the
    // batch are rolled back too.
    if (!writer.ok() || !writer.commit()) {
        DatabaseDamage::ReportFailure(writer.failure());
        return false;
    }
    return deleted;
}

void NacteniReceptu(const QString& id, ZaznamReceptu& zaznam, int rezim)
{
    // The calls below read by position, so the first thirteen columns must keep this order; Postup
    // and Suroviny are read by name.
    const QString sql = QStringLiteral("SELECT Puvod,Kategorie,Nazev,CasovaNarocnost,Hodnoceni,Narocnost,Autor,"
                                       "Obrazek,PocetOsob,Vyzkouseno,Odeslano,Poznamka,Neprepocitavat,Postup,"
                                       "Suroviny  FROM Recepty WHERE ID=")
                        + HodnotaSQL(id) + QLatin1Char(';');
    if (!OtevreniVysledku(sql))
        return;
    const ResultSet& rs = VysledekDotazu();
    if (rs.eof())
        return;
    const bool raw = rezim != 0;
    auto text = [&](int column) { return rs.text(column); };

    const QString puvod = text(0), kategorie = text(1), minuty = text(3), hodnoceni = text(4), narocnost = text(5);
    if (raw) {
        zaznam.Kategorie = kategorie;
        zaznam.CasovaNarocnost = minuty;
        zaznam.Narocnost = narocnost;
        zaznam.Hodnoceni = hodnoceni;
        zaznam.Puvod = puvod;
    } else {
        // Empty values skip the lookups and stay empty, so a missing time shows nothing instead of
        // a unit alone.
        zaznam.Kategorie = kategorie.isEmpty() ? kategorie : VariantText(NazevKategorie(rs.field(1)));
        zaznam.CasovaNarocnost = minuty.isEmpty() ? minuty
                                                  : minuty + QLatin1Char(' ') + TextLokalizace(QStringLiteral("91404"));
        zaznam.Narocnost = levelText(QStringLiteral("M35"), narocnost);
        zaznam.Hodnoceni = levelText(QStringLiteral("M33"), hodnoceni);
        zaznam.Puvod = puvod.isEmpty() ? puvod : VariantText(NazevPuvodu(rs.field(0)));
    }
    zaznam.Nazev = text(2);
    zaznam.Autor = text(6);
    zaznam.Obrazek = NazevSouboruObrazku(text(7));
    zaznam.PocetOsob = text(8);
    zaznam.Vyzkouseno = yesNo(rs.field(9));
    zaznam.Odeslano = yesNo(rs.field(10));
    zaznam.Poznamka = text(11);
    zaznam.Neprepocitavat = yesNo(rs.field(12));
    zaznam.Postup = rs.text(QStringLiteral("Postup"));
    zaznam.Suroviny = rs.text(QStringLiteral("Suroviny"));
}

bool KucharkaPrazdna()
{
    // Without a connection nothing is known, so the collection does not count as empty.
    if (!Spojeni())
        return false;
    // One row at most is read, however large the collection.
    return VariantText(ProvedeniSQL(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM Recepty LIMIT 1)")))
           == QLatin1String("0");
}
