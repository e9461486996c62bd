/*
 * Holds the choices of the import wizard and answers what follows from them: which file types
 * exist, which separator and field order apply, and where Back leads. The type list is built once
 * from fixed entries and the formats of FormatyReceptu, and the look-ups by code search that list
 * or the formats themselves. The step functions work on a VolbyImportu passed in, normally filling
 * slots that OddelovacImportu later reads. PripravaKroku2 has to run before the separator is read,
 * as it sets the one a type forces.
 */
#include "imports/ImportOptions.h"

#include "core/Language.h"
#include "formats/ExchangeDataFile.h"
#include "formats/RecipeFiles.h"
#include "formats/TaggedText.h"

#include <QStringList>

#include <deque>

VolbyImportu& NastaveniImportu()
{
    static VolbyImportu volby;
    return volby;
}

const QVector<TypImportu>& TypyImportu()
{
    // The lambda runs on the first call only; later calls return the same list, so pointers into
    // it stay valid while the program runs.
    static const QVector<TypImportu> typy = [] {
        QVector<TypImportu> t{
            {"MVF", "FOT_MVF", "M2119", "*.mvf"},      {"TGX", "FOT_TGX", "M2120", "*.tgx"},
            {"CSV", "FOT_CSV", "M2116", "*.csv"},      {"CS2", "FOT_CS2", "M2117", "*.csv"},
            {"TXT", "FOT_TXT", "M2114", "*.txt; *.*"}, {"RCP", "FOT_RCP", "M2121", "*.rcp"},
            {"WEB", "FOT_WEB", "WB001", "*.txt; *.*"},
        };
        // The option names and text keys of the formats live as long as the list.
        static std::deque<QByteArray> nazvy;
        // TypImportu holds bare pointers, so the built texts need an owner. A deque does not move
        // its elements when it grows at the end, and nothing changes them later.
        const auto trvaly = [](const QByteArray& text) { return nazvy.emplace_back(text).constData(); };
        QList<QByteArray> vzory;
        for (const FormatReceptu& f : FormatyReceptu()) {
            t.append({f.kod, trvaly(QByteArray("FOT_") + f.kod), trvaly(QByteArray("RF") + f.kod), f.vzor});
            // A pattern may list several masks divided by ";". Each is trimmed and taken once, so
            // formats sharing a mask do not repeat it in the pattern for any recipe file.
            for (const QByteArray& v : QByteArray(f.vzor).split(';'))
                if (!vzory.contains(v.trimmed()))
                    vzory.append(v.trimmed());
        }
        vzory.append("*.*");
        if (!FormatyReceptu().isEmpty())
            t.append({kTypLibovolnySoubor, "FOT_ANY", "RF000", trvaly(vzory.join("; "))});
        // The empty option name makes KodVolbyImportu return "" for "FOT_XLS", though
        // NajitTypImportu finds the type.
        t.append({"XLS", "", "M2115", "*.xls"});
        return t;
    }();
    return typy;
}

const TypImportu* NajitTypImportu(const QString& kod)
{
    // The comparison is exact, letter case included: "csv" finds nothing.
    for (const TypImportu& t : TypyImportu())
        if (kod == QLatin1String(t.kod))
            return &t;
    return nullptr;
}

const FormatReceptu* FormatTypu(const QString& kod)
{
    for (const FormatReceptu& f : FormatyReceptu())
        if (kod == QLatin1String(f.kod))
            return &f;
    return nullptr;
}

QString KodVolbyImportu(const QString& nazevVolby)
{
    const QLatin1String predpona("FOT_");
    if (!nazevVolby.startsWith(predpona))
        return QString();
    const QString kod = nazevVolby.mid(predpona.size());
    const TypImportu* typ = NajitTypImportu(kod);
    return typ && *typ->volba ? kod : QString();
}

bool JeOddelovanyTyp(const QString& kod)
{
    return kod == QLatin1String("CSV") || kod == QLatin1String("CS2") || kod == QLatin1String("TXT")
           || kod == QLatin1String("RCP");
}

QString VzorSouboruImportu(const QString& kod)
{
    const TypImportu* typ = kod.size() == 3 ? NajitTypImportu(kod) : nullptr;
    return typ ? QLatin1String(typ->vzor) : QString();
}

QString TitulekDialoguImportu(const QString& kod)
{
    const QString vzor = VzorSouboruImportu(kod);
    if (vzor.isEmpty())
        return QString();
    // Must come before the last return: "ANY" has no format of its own, so it would otherwise be
    // titled by three letters of its first mask.
    if (kod == QLatin1String(kTypLibovolnySoubor))
        return TextLokalizace(QStringLiteral("11201"));
    if (FormatTypu(kod))
        return TextLokalizace(QStringLiteral("11201")) + QStringLiteral(" – ") + NazevTypuSouboru(kod);
    // The letters come from the pattern, not the code: "*.csv" gives "CSV" for the type "CS2" as
    // well.
    return TextLokalizace(QStringLiteral("11201")) + QLatin1Char(' ') + vzor.mid(2, 3).toUpper();
}

QString NazevTypuSouboru(const QString& kod)
{
    for (const FormatReceptu& f : FormatyReceptu())
        if (kod == QLatin1String(f.kod))
            return QString::fromUtf8(f.nazev);
    return kod;
}

void PripravaKroku0(VolbyImportu& volby)
{
    if (volby[SlotImportu::Typ].isEmpty())
        volby[SlotImportu::Typ] = QStringLiteral("MVF");
}

void PripravaKroku2(VolbyImportu& volby)
{
    const QString typ = volby.typ();
    // These three types overwrite the separator code each time the step is prepared, so a choice
    // left from another type cannot carry over. RCP also needs slot 4, because code "5" takes its
    // character from there.
    if (typ == QLatin1String("RCP")) {
        volby[SlotImportu::KodOddelovace] = QStringLiteral("5");
        volby[SlotImportu::JinyOddelovac] = QString(QChar(0x0005));
    } else if (typ == QLatin1String("CS2")) {
        volby[SlotImportu::KodOddelovace] = QStringLiteral("3");
    } else if (typ == QLatin1String("CSV")) {
        volby[SlotImportu::KodOddelovace] = QStringLiteral("2");
    }
    if (volby[SlotImportu::PrvniZaznam].isEmpty())
        volby[SlotImportu::PrvniZaznam] = QStringLiteral("1");
    if (volby[SlotImportu::KodOddelovace].isEmpty())
        volby[SlotImportu::KodOddelovace] = QStringLiteral("2");
}

void UlozeniKroku2(VolbyImportu& volby, const QString& prvniZaznam, const QString& kodOddelovace,
                   const QString& jinyOddelovac)
{
    volby[SlotImportu::PrvniZaznam] = prvniZaznam;
    volby[SlotImportu::KodOddelovace] = kodOddelovace;
    // The other separator is dropped unless code "5" uses it, so an old character does not linger
    // in the choices.
    volby[SlotImportu::JinyOddelovac] = kodOddelovace == QLatin1String("5") ? jinyOddelovac : QString();
}

QString OddelovacZKodu(const QString& kod, const QString& jiny)
{
    if (kod == QLatin1String("1"))
        return QStringLiteral("\t");
    if (kod == QLatin1String("2"))
        return QStringLiteral(";");
    if (kod == QLatin1String("3"))
        return QStringLiteral(",");
    if (kod == QLatin1String("4"))
        return QStringLiteral(" ");
    if (kod == QLatin1String("5"))
        return jiny;
    return QString();
}

QString OddelovacImportu(const VolbyImportu& volby)
{
    return OddelovacZKodu(volby[SlotImportu::KodOddelovace], volby[SlotImportu::JinyOddelovac]);
}

QString PoradiPoliTGX()
{
    return QLatin1String(kPoradiPoliTGX);
}

QString PoradiPoliMVF(int pocetPoli)
{
    // Any count other than kPocetPoliMVDStarych gives the order of the current data file.
    return NazvyPoliMVD(pocetPoli == kPocetPoliMVDStarych ? kPocetPoliMVDStarych : kPocetPoliMVD).join(QLatin1Char(';'));
}

int KrokZpet(int pozice, const QString& typ)
{
    // From 6 with "MVF", p becomes 2 and the result is 1; from 5 with "TGX" it is 1 too. From 6
    // with another type the result is 5.
    int p = pozice;
    // A type without steps 2 and 3 (a tagged text, a type without a reader) goes from the
    // category step back to the file: its step 3 would only load the file again.
    if ((p == 6 && typ == QLatin1String("MVF")) || (p == 5 && !JeOddelovanyTyp(typ)))
        p = 2;
    // Only delimited types still have 5 here. It becomes 4 and the result is 3, which passes over
    // the loading step.
    if (p == 5)
        p = 4;
    // Step 0 has nothing before it and stays 0.
    return qMax(0, p - 1);
}
