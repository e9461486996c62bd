/*
 * Fills a test database with ten known recipes and runs conditions against it, with or without a
 * main window on top. The data fixture starts the core and inserts the recipes, and the window
 * fixture builds on it, so the database is open before any window is created and the windows are
 * gone before the base fixture cleans up. The recipes are chosen so that each search has a near
 * miss, and the expected sets in the tests depend on their exact values. Dates are relative to the
 * current day, which keeps searches for recent days stable.
 */
#include "SearchFixture.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/PickedRecipes.h"
#include "core/Settings.h"
#include "core/SqlConnection.h"
#include "core/Startup.h"
#include "core/WindowRegistry.h"
#include "recipes/FSearch.h"
#include "recipes/FShowRecept.h"
#include "recipes/SearchWindowSetup.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QTreeWidgetItem>

namespace {
// For columns given as ready SQL values: the text goes in without quotes, so it must be a number
// or empty.
QString nullable(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("NULL") : text;
}
}

void VlozitRecepty(const QList<Zaznam>& recipes)
{
    for (const Zaznam& r : recipes) {
        // Each arg call fills the lowest markers still left, so the calls must keep the order of
        // the columns.
        ExecOrFail(QStringLiteral("INSERT INTO Recepty (ID, Nazev, Kategorie, CasovaNarocnost, Narocnost, Hodnoceni, "
                                  "Autor, Puvod, Suroviny, Postup, Poznamka, Vyzkouseno, Datum, PocetOsob, "
                                  "Neprepocitavat) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, "
                                  "%14, %15)")
                       .arg(HodnotaSQL(r.id), HodnotaSQL(r.nazev))
                       .arg(r.kategorie)
                       .arg(nullable(r.cas))
                       .arg(r.narocnost)
                       .arg(r.hodnoceni)
                       .arg(HodnotaSQL(r.autor))
                       .arg(r.puvod)
                       .arg(HodnotaSQL(r.suroviny), HodnotaSQL(r.postup), HodnotaSQL(r.poznamka), nullable(r.vyzkouseno),
                            nullable(r.datum), nullable(r.pocetOsob))
                       .arg(r.neprepocitavat ? 1 : 0));
    }
}

int SearchDataFixture::today()
{
    // The same day count as in the Datum column: 30.12.1899 is 0, so 1.1.1900 is 2.
    return static_cast<int>(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
}

void SearchDataFixture::SetUp()
{
    // The order matters: the folder has to exist before the core starts, and the core opens the
    // database that the inserts need.
    ProgramFolderFixture::SetUp();
    startCore();
    const QString t = QString::number(today());
    const QString crlf = QStringLiteral("\r\n");
    // Several recipes are edge cases. S07 has neither a tried mark nor a date, S08 has no time,
    // S09 lies one minute above the default limit, and S10 has a category outside the list. S08
    // and S09 differ in name only by the pipe and the dash.
    VlozitRecepty({
        {"S01", "Bramborová polévka", 2, "40", 1, 3, "Babička", 0,
         "500 g brambor" + crlf + "1 cibule" + crlf + "2 stroužky česneku" + crlf + "majoránka",
         "Brambory oloupeme a nakrájíme.", "Nejlepší s čerstvým chlebem", "1", QString::number(today() - 2)},
        {"S02", "Česnečka", 2, "15", 1, 2, "", 0, "6 stroužků česneku" + crlf + "3 brambory" + crlf + "sýr",
         "Česnek utřeme se solí.", "", "1", QString::number(today() - 40)},
        {"S03", "Svíčková na smetaně", 21, "180", 3, 3, "Jana Nováková", 1,
         "1 kg hovězí svíčkové" + crlf + "200 ml smetany" + crlf + "mrkev" + crlf + "cibule", "Maso prošpikujeme.",
         "Podle babičky", "1", QString::number(today() - 100)},
        {"S04", "KUŘECÍ ŘÍZEK", 26, "30", 1, 0, "", 2, "4 kuřecí prsa" + crlf + "strouhanka" + crlf + "vejce",
         "Maso naklepeme.", "", "0", t},
        {"S05", "Krůtí na smetaně", 27, "50", 2, 1, "Jana", 1, "krůtí maso" + crlf + "smetana" + crlf + "cibule",
         "Krůtí maso opečeme.", "", "0", QString::number(today() - 5)},
        {"S06", "O'Brienův koláč", 52, "61", 2, 2, "Pat O'Brien", 0, "mouka" + crlf + "vejce" + crlf + "jablka", "Upečeme.",
         "", "0", QString::number(today() - 1)},
        {"S07", "Čaj s citronem", 73, "5", 0, 0, "", 0, "voda" + crlf + "citron", "Zalijeme.", "", "", ""},
        {"S08", "Dort 50|50", 51, "", 2, 1, "", 0, "mouka" + crlf + "kakao", "Upečeme.", "C:\\recepty\\dorty", "0",
         QString::number(today() - 3)},
        {"S09", "Dort 50-50", 51, "100000", 2, 1, "", 0, "mouka" + crlf + "vanilka", "Upečeme.", "", "0",
         QString::number(today() - 3)},
        {"S10", "Neznámý recept", 20, "10", 1, 0, "", 0, "sůl", "", "", "0", QString::number(today() - 3)},
    });
}

void SearchDataFixture::TearDown()
{
    ProgramFolderFixture::TearDown();
}

QSet<QString> SearchDataFixture::found(const QString& condition) const
{
    QSet<QString> ids;
    SqlConnection* db = Spojeni();
    // Without a connection the result is an empty set and no failure is reported here.
    if (!db)
        return ids;
    SqlQuery q(*db, QStringLiteral("SELECT ID FROM Recepty") + (condition.isEmpty() ? QString() : " WHERE " + condition));
    while (q.next())
        ids.insert(q.text(0));
    // A failed query also ends the loop, so without this check wrong SQL would look like a search
    // that finds nothing.
    EXPECT_FALSE(q.failed()) << condition.toStdString() << ": " << q.failure().message.toStdString();
    return ids;
}

void SearchWindowFixture::SetUp()
{
    SearchDataFixture::SetUp();
    // Window registrations, picked recipes and dialog state are reset before the main window
    // opens, so it starts from a known state.
    Okna::zapomenout();
    RegistraceOkenHledani();
    VybraneID().clear();
    Dialogs::clear();
    openMainWindow();
}

void SearchWindowFixture::openMainWindow()
{
    // The old window is destroyed first so that instance() makes a new one. A test may call this
    // again to reopen the window; pointers into the old one are then invalid.
    FMain::destroy();
    w = FMain::instance();
    w->show();
    QApplication::processEvents();
}

void SearchWindowFixture::TearDown()
{
    // The windows go before the base TearDown, while the database they work with is still there.
    FSearch::unload();
    FShowRecept::unload();
    FShowRecept::setTickSourceFactory({});
    FMain::destroy();
    w = nullptr;
    Okna::zapomenout();
    SearchDataFixture::TearDown();
}

QSet<QString> SearchWindowFixture::listedSet() const
{
    QSet<QString> ids;
    // Rows count from 1, and column 2 holds the recipe ID. As a set, the result says nothing of
    // order or repeated rows.
    for (int r = 1; r <= w->grid()->rows(); ++r)
        ids.insert(w->grid()->text(r, 2));
    return ids;
}

int SearchWindowFixture::nodeOf(const QString& captionKey) const
{
    // Numbers without a node are skipped, and the first matching caption wins. The result 0 means
    // not found, as the search starts at 1.
    for (int i = 1; i < 200; ++i)
        if (w->node(i) && w->node(i)->text(0) == TextLokalizace(captionKey))
            return i;
    return 0;
}

void NapsatText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // The key code is 0 and the character travels only as the event's text, which also works
        // for letters that have no key of their own.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}
