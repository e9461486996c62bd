/*
 * Runs the loading, checking and saving of the settings without a window, over a real database. A
 * test takes values from NacteniHodnotNastaveni(), changes some fields, hands them to
 * UlozeniHodnotNastaveni() and reads the tables with plain SQL, so the writing is judged apart
 * from the loading. The save gets the values by reference and may correct them, so a test can look
 * at the structure afterwards too. Messages collect in the shared Dialogs list, which has to be
 * cleared before they are counted. Category conversions travel separately as a KonverzeKategorii,
 * with a null pointer when a test has none.
 */
#include "SettingsSnapshot.h"
#include "support/ProgramFolderFixture.h"

#include "settings/KonverzeKategorii.h"
#include "settings/SettingsValues.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/SecretStore.h"
#include "core/Settings.h"
#include "core/SqlFunctions.h"

#include <QFile>
#include <QStringList>

namespace {
QString stored(const QString& key)
{
    return VariantText(ProvedeniSQL("SELECT ValueN FROM Nastaveni WHERE NameN = " + LiteralSQL(key)));
}

// Returns the value of whatever query it gets, a typeof() or a plain column alike. The text goes
// to the database as it stands, so the caller does the quoting.
QString storedType(const QString& sql)
{
    return VariantText(ProvedeniSQL(sql));
}
}

// Starts the core after the base setup for each test, since loading and saving both work on its
// database.
class SettingsSaveTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
    }
};

// Each case is checked twice: KontrolaUlozeni() alone names the reason, then the full save must
// give the same reason through the callback, show one critical message and leave the tables equal
// to the snapshot. Cases with VPoradku must save without a message.
TEST_F(SettingsSaveTest, ChecksRefuseWithTheirMessageAndWriteNothing)
{
    struct Case {
        const char* name;
        std::function<void(HodnotyNastaveni&)> change;
        KontrolaNastaveni check; // VPoradku: saving goes through
        QString message;
        QString title;
    };
    const QString settings = QStringLiteral("Nastavení");
    const Case cases[] = {
        {"empty servings", [](HodnotyNastaveni& h) { h.vychoziPocetPorci.clear(); }, KontrolaNastaveni::PrazdnyPocetPorci,
         "Pole 'Výchozí počet porcí' musí být vyplněno.", "Kontrola údajů"},
        {"empty servings while recalculation is off",
         [](HodnotyNastaveni& h) {
             // An empty count is refused even while recalculation is off, so the check does not
             // depend on this switch.
             h.prepocetPorci = false;
             h.vychoziPocetPorci.clear();
             h.email = "bez serveru@x.cz";
         },
         KontrolaNastaveni::PrazdnyPocetPorci, "Pole 'Výchozí počet porcí' musí být vyplněno.", "Kontrola údajů"},
        {"e-mail without server (before the address is tested)",
         [](HodnotyNastaveni& h) {
             // This address would fail too, having neither a dot nor an at sign. ChybiServer as
             // the result shows that the server is looked at first.
             h.email = "neplatna";
             h.smtp.clear();
         },
         KontrolaNastaveni::ChybiServer, "Musí být vyplněno pole: 'Odchozí poštovní server (SMTP)'.", settings},
        {"e-mail without a dot",
         [](HodnotyNastaveni& h) {
             // Has the at sign but no dot; the next case is the reverse, so each character is
             // shown to be required on its own.
             h.email = "jana@seznamcz";
             h.smtp = "smtp.seznam.cz";
         },
         KontrolaNastaveni::NeplatnyEmail, "Neplatný údaj: 'Vaše e-mailová adresa'.", settings},
        {"e-mail without an at sign",
         [](HodnotyNastaveni& h) {
             h.email = "jana.seznam.cz";
             h.smtp = "smtp.seznam.cz";
         },
         KontrolaNastaveni::NeplatnyEmail, "Neplatný údaj: 'Vaše e-mailová adresa'.", settings},
        {"server without e-mail passes",
         [](HodnotyNastaveni& h) {
             h.email.clear();
             h.smtp = "smtp.seznam.cz";
         },
         KontrolaNastaveni::VPoradku,
         {},
         {}},
        {"dot and at sign in any order pass",
         [](HodnotyNastaveni& h) {
             // The only dot stands before the at sign and the server is a single letter: the check
             // asks whether the characters are present, not where they stand.
             h.email = "jana.novakova@seznam";
             h.smtp = "s";
         },
         KontrolaNastaveni::VPoradku,
         {},
         {}},
        {"login without a user name passes",
         [](HodnotyNastaveni& h) {
             // The check lets this through, but the save then switches the login off, as
             // LoadingRulesAndTheLoginRule shows.
             h.smtpPrihlaseni = true;
             h.smtpJmeno.clear();
         },
         KontrolaNastaveni::VPoradku,
         {},
         {}},
        {"empty port passes", [](HodnotyNastaveni& h) { h.smtpPort.clear(); }, KontrolaNastaveni::VPoradku, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loaded anew for each case, because the previous case changed its copy and the save may
        // change it as well.
        HodnotyNastaveni h = NacteniHodnotNastaveni();
        h.zakazaneSuroviny = QStringLiteral("kmín"); // would show in the table if anything were written
        c.change(h);
        EXPECT_EQ(KontrolaUlozeni(h), c.check);
        const QStringList before = SettingsTablesSnapshot();
        Dialogs::clear();
        QVector<KontrolaNastaveni> told;
        // The callback gets the reason of a refusal. It must run once for a refused save and not
        // at all for an accepted one.
        const bool saved = UlozeniHodnotNastaveni(h, nullptr, [&told](KontrolaNastaveni k) { told << k; });
        if (c.check == KontrolaNastaveni::VPoradku) {
            EXPECT_TRUE(saved);
            EXPECT_TRUE(told.isEmpty());
            EXPECT_TRUE(Dialogs::messages().isEmpty());
            EXPECT_EQ(stored("ZakazaneSuroviny"), "kmín");
            // Put back to NULL, so that the marker is a change again for the next case. With
            // 'kmín' already stored, a refused save that wrote it would leave the snapshot equal.
            ExecOrFail("UPDATE Nastaveni SET ValueN = NULL WHERE NameN = 'ZakazaneSuroviny'");
            continue;
        }
        EXPECT_FALSE(saved);
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told.first(), c.check);
        ASSERT_EQ(Dialogs::messages().size(), 1);
        EXPECT_EQ(Dialogs::messages().first().text, c.message);
        EXPECT_EQ(Dialogs::messages().first().title, c.title);
        EXPECT_EQ(Dialogs::messages().first().style, Msg::Critical);
        EXPECT_EQ(StrankaKontroly(c.check), c.check == KontrolaNastaveni::PrazdnyPocetPorci ? 3 : -1);
        EXPECT_EQ(SettingsTablesSnapshot(), before);
    }
}

// Saves once and follows the values through four views: the raw rows, the protected password, the
// core's own copy and a second load.
TEST_F(SettingsSaveTest, FullSaveIsReadBackRowByRow)
{
    // A second language file, so that the list has a choice.
    QFile sk(path("Language/Slovencina.lng"));
    ASSERT_TRUE(sk.open(QIODevice::WriteOnly));
    // The first line is the language's display name in UTF-8 bytes: c4 8d is the č that the list
    // shows below in Slovenčina.
    sk.write("Sloven\xc4\x8dina\r\n[S1001]=Predjedl\xc3\xa1\r\n");
    sk.close();
    ExecOrFail("INSERT INTO Konverze (Nazev, Kategorie) VALUES ('polevky', 0)");

    HodnotyNastaveni h = NacteniHodnotNastaveni();
    ASSERT_EQ(h.jazyky.size(), 2);
    EXPECT_EQ(h.jazyky[0].text, "Čeština (Cestina.lng)");
    EXPECT_EQ(h.jazyky[1].text, "Slovenčina (Slovencina.lng)");
    EXPECT_EQ(h.jazyk, 0);
    h.jazyk = 1;
    h.velkeIkonky = false;
    h.barvy.zmenaRezimu(false);
    h.barvy.nastavit(0, QColor(1, 2, 3));
    // Array index n - 1 belongs to the Web row with ID n, so web[4] below is row 5 and web[5] is
    // row 6.
    for (int n = 1; n <= 17; ++n)
        h.web[static_cast<size_t>(n - 1)] = {QString("Odkaz %1").arg(n), QString("https://example.cz/%1").arg(n)};
    h.web[4] = {"", ""};            // an emptied row stores NULL
    h.web[5] = {"Pekař's", "True"}; // texts stay as typed, apostrophes included
    h.zobrazovatPruvodce = false;
    h.zakazaneSuroviny = "houby, 'kmín'";
    h.prepocetPorci = false;
    h.vychoziPocetPorci = "6";
    h.adresarZalohy = path("zalohy");
    h.novyRecept = "14";
    h.automatAktualizace = false;
    h.vsechnyRecepty = false;
    h.editaceUpravaFormatu = false;
    h.editaceKonverzeZlomku = false;
    h.editacePrevodNaMale = true;
    h.editaceDuplicitni = false;
    h.automatVyzkouseno = false;
    h.importUpravaFormatu = false;
    // This option and the next are the reverse of their editace counterparts, so mixing up the two
    // groups would show.
    h.importKonverzeZlomku = true;
    h.importPrevodNaMale = false;
    h.importDuplicitni = false;
    h.cestaTGX = "/home/jana/recepty.tgx";
    h.obrazkyTGX = "/home/jana/obrazky";
    h.obrazkyPPCTGX = "\\Obrazky";
    h.email = "jana@example.cz";
    h.smtp = "smtp.example.cz";
    h.smtpPort = "587";
    h.smtpPrihlaseni = true;
    h.smtpJmeno = "jana";
    h.smtpHeslo = "tajne'Heslo";
    h.tiskEcek = true;
    KonverzeKategorii konverze;
    konverze.nacteni();
    ASSERT_EQ(konverze.pocet(), 1);
    // The category is chosen by its name, but the table gets its number: name 2 of the list ends
    // as Kategorie 2.
    ASSERT_TRUE(konverze.zvoleni(0, NazvyKategorii(2)));

    Dialogs::clear();
    ASSERT_TRUE(UlozeniHodnotNastaveni(h, &konverze));
    EXPECT_TRUE(Dialogs::messages().isEmpty());

    // A colour is stored as red + 256 * green + 65536 * blue: QColor(1, 2, 3) gives 1 + 512 +
    // 196608 = 197121. zobrazovatPomocnika was not touched above, so its loaded value goes back.
    const struct {
        const char* key;
        const char* value;
    } rows[] = {
        {"Langue", "Slovencina"},
        {"VelkeIkonky", "0"},
        {"BarvaZahlaviSloupce", "197121"},
        {"BarvaAktivniRadek", "12024371"},
        {"BarvaZeSystemu", "0"},
        {"ZobrazovatPruvodce", "0"},
        {"ZobrazovatPomocnika", "1"},
        {"ZakazaneSuroviny", "houby, 'kmín'"},
        {"PouzivatPrepocitaniReceptu", "0"},
        {"PouzivatPrepocitaniReceptuPostup", "0"},
        {"VychoziPocetPorci", "6"},
        {"NovyRecept", "14"},
        {"AutomatKontrolaAktualizace", "0"},
        {"EditaceUpravaFormatuSurovin", "0"},
        {"EditaceKonverzeZlomku", "0"},
        {"EditacePrevodNaMale", "1"},
        {"EditaceDuplicitniRecepty", "0"},
        {"AutomatVyzkouseno", "0"},
        {"ImportUpravaFormatuSurovin", "0"},
        {"ImportKonverzeZlomku", "1"},
        {"ImportPrevodNaMale", "0"},
        {"ImportDuplicitniRecepty", "0"},
        {"VsechnyRecPoSpusteni", "0"},
        {"ExportUmisteniTGX", "/home/jana/recepty.tgx"},
        {"ExportPictureTGX", "/home/jana/obrazky"},
        {"ExportPicturePPCTGX", "\\Obrazky"},
        {"Email", "jana@example.cz"},
        {"SMTP", "smtp.example.cz"},
        {"SMTPPort", "587"},
        {"SMTPUserName", "jana"},
        {"SMTPAutentification", "1"},
        {"TiskEcek", "1"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(stored(r.key), QString::fromUtf8(r.value)) << r.key;
    EXPECT_EQ(stored("AdresarZalohyDat"), path("zalohy"));
    for (int n = 1; n <= 17; ++n) {
        const QString id = QString::number(n);
        const QString name = storedType("SELECT Nazev FROM Web WHERE ID = " + id);
        const QString link = storedType("SELECT Odkaz FROM Web WHERE ID = " + id);
        if (n == 5) {
            // typeof() tells NULL from an empty text, which the read-back value alone might not.
            EXPECT_EQ(storedType("SELECT typeof(Nazev) || typeof(Odkaz) FROM Web WHERE ID = 5"), "nullnull");
        } else if (n == 6) {
            EXPECT_EQ(name, "Pekař's");
            EXPECT_EQ(link, "True");
        } else {
            EXPECT_EQ(name, QString("Odkaz %1").arg(n));
            EXPECT_EQ(link, QString("https://example.cz/%1").arg(n));
        }
    }
    EXPECT_EQ(storedType("SELECT Kategorie FROM Konverze WHERE Nazev = 'polevky'"), "2");

    // The password is stored only in its protected form.
    const QString secret = stored("SMTPPassword");
    EXPECT_TRUE(secret.startsWith("MVS1:"));
    EXPECT_FALSE(secret.contains("tajne"));
    EXPECT_EQ(SecretStore::unprotect(secret), "tajne'Heslo");
    EXPECT_FALSE(PosledniSQL().contains("tajne"));

    // The core took the saved settings back, the language excepted.
    EXPECT_EQ(Konfigurace(0), "Cestina");
    EXPECT_EQ(Konfigurace(5), "False");
    EXPECT_EQ(Konfigurace(17), "jana@example.cz");
    EXPECT_EQ(Konfigurace(27), "587");
    EXPECT_EQ(Konfigurace(28), "True");
    EXPECT_EQ(Konfigurace(30), "tajne'Heslo");
    EXPECT_EQ(VlastniBarvy().hodnoty[0], "197121");
    EXPECT_EQ(PocetPorci(), 6);

    // The next activation shows what was saved.
    const HodnotyNastaveni again = NacteniHodnotNastaveni();
    EXPECT_EQ(again.jazyk, 1);
    EXPECT_EQ(again.web[5].nazev, "Pekař's");
    EXPECT_EQ(again.web[4].nazev, "");
    EXPECT_EQ(again.zakazaneSuroviny, "houby, 'kmín'");
    EXPECT_EQ(again.smtpHeslo, "tajne'Heslo");
    EXPECT_EQ(again.barvy.barva(0), QColor(1, 2, 3));
    // Whether the login and servings fields can be filled in follows their switches, not their
    // contents: the servings stay locked although 6 is stored.
    EXPECT_TRUE(again.lzeZadatPrihlaseni());
    EXPECT_FALSE(again.lzeZadatPocetPorci());
}

// Triggers note each updated row of the three tables. SQLite fires them even when the new value
// equals the old, so loaded values can be saved unchanged. Whole lists are compared, so a skipped,
// repeated or moved write fails as well.
TEST_F(SettingsSaveTest, StatementsRunInTheirFixedOrder)
{
    SqlConnection* db = Spojeni();
    ASSERT_NE(db, nullptr);
    // n takes the next higher number with each insert, so ordering by n gives the order of the
    // writes.
    ASSERT_TRUE(db->exec("CREATE TABLE Zapisy (n INTEGER PRIMARY KEY, co TEXT)"));
    ASSERT_TRUE(
        db->exec("CREATE TRIGGER zn AFTER UPDATE ON Nastaveni BEGIN INSERT INTO Zapisy (co) VALUES (NEW.NameN); END"));
    ASSERT_TRUE(
        db->exec("CREATE TRIGGER zw AFTER UPDATE ON Web BEGIN INSERT INTO Zapisy (co) VALUES ('Web ' || NEW.ID); END"));
    ASSERT_TRUE(db->exec(
        "CREATE TRIGGER zk AFTER UPDATE ON Konverze BEGIN INSERT INTO Zapisy (co) VALUES ('Konverze ' || NEW.Nazev); END"));
    ExecOrFail("INSERT INTO Konverze (Nazev, Kategorie) VALUES ('dezerty', 0)");

    HodnotyNastaveni h = NacteniHodnotNastaveni();
    KonverzeKategorii konverze;
    konverze.nacteni();
    ASSERT_TRUE(konverze.zvoleni(0, NazvyKategorii(1)));
    ASSERT_TRUE(UlozeniHodnotNastaveni(h, &konverze));

    QStringList expected = {"Langue", "VelkeIkonky"};
    for (const char* key : kColourKeys)
        expected << key;
    expected << "BarvaZeSystemu";
    for (int n = 1; n <= 17; ++n)
        expected << QString("Web %1").arg(n);
    expected << "ZobrazovatPruvodce"
             << "ZobrazovatPomocnika"
             << "ZakazaneSuroviny"
             << "PouzivatPrepocitaniReceptu"
             << "PouzivatPrepocitaniReceptuPostup"
             << "VychoziPocetPorci"
             << "AdresarZalohyDat"
             << "NovyRecept"
             << "AutomatKontrolaAktualizace"
             << "EditaceUpravaFormatuSurovin"
             << "EditaceKonverzeZlomku"
             << "EditacePrevodNaMale"
             << "EditaceDuplicitniRecepty"
             << "AutomatVyzkouseno"
             << "ImportUpravaFormatuSurovin"
             << "ImportKonverzeZlomku"
             << "ImportPrevodNaMale"
             << "ImportDuplicitniRecepty"
             << "VsechnyRecPoSpusteni"
             << "Konverze dezerty"
             << "ExportUmisteniTGX"
             << "ExportPictureTGX"
             << "ExportPicturePPCTGX"
             << "Email"
             << "SMTP"
             << "SMTPPort"
             << "SMTPUserName"
             << "SMTPPassword"
             << "SMTPAutentification"
             << "TiskEcek"
             << "HledaniBezDiakritiky";
    ASSERT_TRUE(OtevreniVysledku("SELECT co FROM Zapisy ORDER BY n"));
    QStringList written;
    for (int i = 0; i < VysledekDotazu().rowCount(); ++i)
        written << VariantText(VysledekDotazu().row(i).value(0));
    EXPECT_EQ(written, expected);
}

// Follows the switch through the stored row, LikeIgnoresDiacritics() and a real LIKE query.
// 'guláš' matches '%gulas%' only while á counts as a and š as s.
TEST_F(SettingsSaveTest, SearchWithoutDiacriticsIsOnUntilTheSettingTurnsItOff)
{
    const QString like = "SELECT 'Hovězí guláš' LIKE '%gulas%'";
    EXPECT_EQ(stored(kSearchIgnoresDiacritics), "1"); // shipped on
    // A database from before the setting has no row: on, and saving adds the row.
    ExecOrFail("DELETE FROM Nastaveni WHERE NameN = 'HledaniBezDiakritiky'");
    // The row was removed behind the core's back, so the settings are read again before the
    // default can show.
    NacteniKonfigurace();
    EXPECT_TRUE(LikeIgnoresDiacritics());
    HodnotyNastaveni h = NacteniHodnotNastaveni();
    EXPECT_TRUE(h.hledaniBezDiakritiky);
    EXPECT_EQ(VariantText(ProvedeniSQL(like)), "1");

    // The save copes with the absent row: it adds one holding 0, and LIKE follows at once.
    h.hledaniBezDiakritiky = false;
    ASSERT_TRUE(UlozeniHodnotNastaveni(h, nullptr));
    EXPECT_EQ(stored(kSearchIgnoresDiacritics), "0");
    EXPECT_FALSE(LikeIgnoresDiacritics());
    EXPECT_FALSE(NacteniHodnotNastaveni().hledaniBezDiakritiky);
    EXPECT_EQ(VariantText(ProvedeniSQL(like)), "0");

    h.hledaniBezDiakritiky = true;
    ASSERT_TRUE(UlozeniHodnotNastaveni(h, nullptr));
    EXPECT_EQ(stored(kSearchIgnoresDiacritics), "1");
    EXPECT_EQ(VariantText(ProvedeniSQL(like)), "1");
}

// Stores odd values first and checks how loading replaces them, then saves and checks what the
// table holds afterwards.
TEST_F(SettingsSaveTest, LoadingRulesAndTheLoginRule)
{
    ExecOrFail("UPDATE Nastaveni SET ValueN = '0' WHERE NameN = 'VychoziPocetPorci'");
    ExecOrFail("UPDATE Nastaveni SET ValueN = NULL WHERE NameN = 'SMTPPort'");
    ExecOrFail("UPDATE Nastaveni SET ValueN = 'abc' WHERE NameN = 'ZobrazovatPomocnika'");
    ExecOrFail("UPDATE Nastaveni SET ValueN = 'Neni' WHERE NameN = 'Langue'");
    HodnotyNastaveni h = NacteniHodnotNastaveni();
    EXPECT_EQ(h.vychoziPocetPorci, ""); // a stored 0 shows as an empty box
    EXPECT_EQ(h.smtpPort, "25");
    // Text that is no number reads as off, and the save below writes it back as 0.
    EXPECT_FALSE(h.zobrazovatPomocnika);
    EXPECT_EQ(h.jazyk, -1); // no file of that name
    EXPECT_EQ(UpravaPoctuPorci("0"), "");
    EXPECT_EQ(UpravaPoctuPorci("10"), "10");

    // A count is needed here, since the empty one loaded above would be refused.
    h.vychoziPocetPorci = "4";
    h.smtpPort.clear();
    h.smtpPrihlaseni = true;
    h.smtpJmeno.clear();
    h.smtpHeslo = "heslo";
    ASSERT_TRUE(UlozeniHodnotNastaveni(h, nullptr));
    // A login without a name is switched off in h itself as well as in the table, while the
    // password is still kept.
    EXPECT_FALSE(h.smtpPrihlaseni);
    EXPECT_EQ(stored("SMTPAutentification"), "0");
    EXPECT_EQ(stored("SMTPPort"), "25");
    EXPECT_EQ(stored("ZobrazovatPomocnika"), "0");
    EXPECT_EQ(stored("Langue"), "Neni"); // nothing chosen: the stored language stays
    EXPECT_EQ(NacteniHeslaSMTP(), "heslo");
    EXPECT_FALSE(NacteniHodnotNastaveni().lzeZadatPrihlaseni());
}

TEST_F(SettingsSaveTest, LanguageIsTakenByItsFileNamePartOnly)
{
    // Both kinds of slash end a folder part, and the extension is cut in either case. A name
    // without one stays whole, and "../" leaves nothing.
    const struct {
        const char* file;
        const char* langue;
    } cases[] = {
        {"Cestina.lng", "Cestina"}, {"../../etc/Zlo.lng", "Zlo"}, {"..\\..\\Zlo.LNG", "Zlo"}, {"Bez", "Bez"}, {"../", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LangueZeSouboru(c.file), c.langue) << c.file;

    HodnotyNastaveni h = NacteniHodnotNastaveni();
    ASSERT_GE(h.jazyk, 0);
    h.jazyky[h.jazyk].soubor = "../../Zlo.lng";
    ASSERT_TRUE(UlozeniHodnotNastaveni(h, nullptr));
    EXPECT_EQ(stored("Langue"), "Zlo");
    h.jazyky[h.jazyk].soubor = "../";
    ASSERT_TRUE(UlozeniHodnotNastaveni(h, nullptr));
    EXPECT_EQ(stored("Langue"), "Zlo"); // nothing left of the name: not written
    EXPECT_EQ(VyberJazyka(NacteniJazyku(), "CESTINA"), 0);
}

TEST_F(SettingsSaveTest, PasswordThatCannotBeProtectedIsNotStored)
{
    HodnotyNastaveni h = NacteniHodnotNastaveni();
    h.smtpHeslo = "prvni";
    ASSERT_TRUE(UlozeniHodnotNastaveni(h, nullptr));
    const QString first = stored("SMTPPassword");
    ASSERT_TRUE(first.startsWith("MVS1:"));

    // A key that cannot be read or made: a file stands where its folder should be.
    QFile blocker(path("blokuje"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SecretStore::setKeyPath(path("blokuje/secret.key"));
    h.smtpHeslo = "druhe";
    Dialogs::clear();
    // The save still succeeds: only the password is held back, with a message, and the earlier
    // protected text stays.
    ASSERT_TRUE(UlozeniHodnotNastaveni(h, nullptr));
    EXPECT_EQ(stored("SMTPPassword"), first);
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages().first().text,
              "Heslo k odchozí poště se nepodařilo bezpečně uložit, zůstává uložené původní heslo.");
    EXPECT_FALSE(Dialogs::messages().first().text.contains("druhe"));
    // Back to the path the first save used, because the old text can be read only with that key.
    SecretStore::setKeyPath(path("user-config/secret.key"));
    EXPECT_EQ(NacteniHeslaSMTP(), "prvni");

    // An empty password empties the setting.
    h.smtpHeslo.clear();
    ASSERT_TRUE(UlozeniHodnotNastaveni(h, nullptr));
    EXPECT_EQ(storedType("SELECT typeof(ValueN) FROM Nastaveni WHERE NameN = 'SMTPPassword'"), "null");
}

TEST_F(SettingsSaveTest, TestMailIsBuiltFromTheMailPage)
{
    HodnotyNastaveni h = NacteniHodnotNastaveni();
    h.email = "jana@example.cz";
    h.smtp = "smtp.example.cz";
    h.smtpPort.clear();
    h.smtpPrihlaseni = true;
    h.smtpJmeno = "jana";
    h.smtpHeslo = "x";
    ZkusebniPosta m = SestaveniZkusebniPosty(h);
    // The empty port is filled in as 25 in h too, not just in the message. Sender and recipient
    // are the same address, so the user writes to himself.
    EXPECT_EQ(h.smtpPort, "25");
    EXPECT_EQ(m.port, 25);
    EXPECT_EQ(m.server, "smtp.example.cz");
    EXPECT_EQ(m.odesilatel, "jana@example.cz");
    EXPECT_EQ(m.prijemce, "jana@example.cz");
    EXPECT_EQ(m.jmenoOdesilatele, "Zkušební e-mail");
    EXPECT_EQ(m.predmet, "Zkusebni e-mail z programu Morvelina");
    EXPECT_EQ(m.text, "Nastaveni odchozi posty v programu Morvelina je v poradku.");
    EXPECT_TRUE(m.prihlaseni);
    // Ports that give no usable number fall back to 25: letters, zero, and 99999999999, which is
    // too large for an int.
    for (const auto& [port, expected] : {std::pair{"587", 587}, {"abc", 25}, {"99999999999", 25}, {"0", 25}}) {
        h.smtpPort = port;
        EXPECT_EQ(SestaveniZkusebniPosty(h).port, expected) << port;
    }
}

TEST_F(SettingsSaveTest, PageTitlesAndTheTaggedTextDialog)
{
    EXPECT_EQ(NazevStranky(0), "Jazyk");
    EXPECT_EQ(NazevStranky(6), "Převod kategorií");
    for (int n = 0; n < 11; ++n)
        EXPECT_FALSE(NazevStranky(n).isEmpty()) << n;
    // Sets the answer the file dialog will give; the empty name further down stands for a
    // cancelled choice.
    Dialogs::setNextFileName(path("export.tgx"));
    EXPECT_EQ(VolbaCestyTGX(), path("export.tgx"));
    Dialogs::setNextFileName("");
    EXPECT_EQ(VolbaCestyTGX(), "");
}
