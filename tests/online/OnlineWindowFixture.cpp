/*
 * Runs the real main window over four known recipes so that tests can open the mail and update
 * windows through its menu. Settings, the clock, recipes, the picture and window registration are
 * prepared before the main window is created, and teardown destroys the windows before the core is
 * shut down. A menu command is triggered with steps already waiting for its modal window. Messages
 * are read from the shared dialog record, and packages are unpacked with Python, independently of
 * the program's own archive code.
 */
#include "OnlineWindowFixture.h"

#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/PickedRecipes.h"
#include "core/WindowRegistry.h"
#include "mainwindow/FMain.h"
#include "online/FAktualizace.h"
#include "online/FChybyNamety.h"
#include "online/FExportMail.h"
#include "online/FSendRecept.h"
#include "online/MailSending.h"
#include "online/OnlineWindowSetup.h"
#include "online/RecipesMail.h"
#include "support/Seed.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

const QDate OnlineWindowFixture::kToday(2004, 3, 5);

void OnlineWindowFixture::SetUp()
{
    OnlineFixture::SetUp();
    QSettings conf(AppConfig::configPath(), QSettings::IniFormat);
    conf.setValue(QStringLiteral("Mail/MakerMailbox"), QStringLiteral("redakce@morvelina.example"));
    conf.setValue(QStringLiteral("Web/BaseUrl"), QStringLiteral("https://recepty.morvelina.example"));
    // Writes the values to the file at once, so that code reading the configuration afterwards
    // finds them.
    conf.sync();
    // The clock is replaced for the whole program, not for one window, which is why TearDown()
    // takes the replacement away again.
    NastaveniHodinPosty([] { return kToday; });
    // Leaves only R1 to R4 in the table, whatever the started database brought along.
    ExecOrFail(QStringLiteral("DELETE FROM Recepty"));
    SeedRecipe babovka = Recipe(QStringLiteral("R1"), QStringLiteral("Moje bábovka"), 52, 60, 1, 2, false, true, false, 0,
                                QStringLiteral("Jana"), QStringLiteral("R1.jpg"), 0);
    babovka.suroviny = QStringLiteral("250 g hladké mouky\r\n3 vejce");
    babovka.postup = QStringLiteral("Vše smícháme a pečeme.");
    SeedRecipes({babovka,
                 Recipe(QStringLiteral("R2"), QStringLiteral("Můj guláš"), 21, 90, 2, 3, false, false, false, 0, QString(),
                        QStringLiteral("chybi.jpg"), 0),
                 Recipe(QStringLiteral("R3"), QStringLiteral("Odeslaný koláč"), 52, 40, 1, 1, false, false, false, 0),
                 Recipe(QStringLiteral("R4"), QStringLiteral("Z internetu"), 2, 10, 1, 1, false, false, false, 0, QString(),
                        QString(), 1)});
    // The flag is first cleared everywhere and then set for R3. R4 is left at 0 as well, so what
    // sets it apart from the unsent own recipes is its last seed value, 1.
    ExecOrFail(QStringLiteral("UPDATE Recepty SET Odeslano = 0"));
    ExecOrFail(QStringLiteral("UPDATE Recepty SET Odeslano = 1 WHERE ID = 'R3'"));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(qRgb(200, 120, 40));
    ASSERT_TRUE(picture.save(path(QStringLiteral("Pictures/R1.jpg")), "JPG"));
    // Read back from disk because JPEG encoding decides the bytes; tests need the stored file, not
    // the painted pixels.
    m_picture = ReadBytes(path(QStringLiteral("Pictures/R1.jpg")));
    // The window registry is shared between tests, so old entries go before the online windows are
    // registered.
    Okna::zapomenout();
    RegistraceOkenOnline();
    VybraneID().clear();
    Dialogs::clear();
    w = FMain::instance();
    w->show();
    QApplication::processEvents();
}

void OnlineWindowFixture::TearDown()
{
    // The child windows go first, while the main window and the database they were opened over
    // still exist.
    FChybyNamety::destroy();
    FAktualizace::destroy();
    // Passing null here and to NastaveniExportuPrilohy() drops functions a test may have
    // installed, so they cannot reach the next test.
    FAktualizace::setOnlineTest(nullptr);
    FExportMail::destroy();
    FSendRecept::unload();
    NastaveniExportuPrilohy(nullptr);
    FMain::destroy();
    w = nullptr;
    Okna::zapomenout();
    NastaveniHodinPosty(nullptr);
    Dialogs::clear();
    OnlineFixture::TearDown();
}

bool OnlineWindowFixture::runMenu(const QString& key, const QString& objectName, std::function<void(QWidget*)> steps)
{
    QAction* action = w->menuAction(key);
    if (!action || !action->isEnabled()) {
        ADD_FAILURE() << key.toStdString() << " is missing or disabled";
        return false;
    }
    // The steps must be armed before the trigger, because a modal window keeps trigger() from
    // returning until it is closed. The steps therefore run inside that call and have to close the
    // window themselves.
    const auto outcome = WhenModalShown(objectName, std::move(steps));
    action->trigger();
    QApplication::processEvents();
    return outcome->ran;
}

void OnlineWindowFixture::pointWebAt(const QString& base)
{
    QSettings conf(AppConfig::configPath(), QSettings::IniFormat);
    // No restoring is needed, because the next SetUp() writes its own address.
    conf.setValue(QStringLiteral("Web/BaseUrl"), base);
    conf.sync();
}

QStringList OnlineWindowFixture::shown() const
{
    QStringList l;
    for (const Dialogs::Shown& s : Dialogs::messages())
        l << s.title + QLatin1Char('|') + QString::number(s.style) + QLatin1Char('|') + s.text;
    return l;
}

QMap<QString, QByteArray> ZipEntries(const QByteArray& archive)
{
    QMap<QString, QByteArray> entries;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.zip"));
    QByteArray bytes = archive;
    // Only the two mark bytes are exchanged, and only in a copy, so the caller's archive keeps its
    // "MV".
    if (bytes.startsWith("MV"))
        bytes.replace(0, 2, "PK");
    if (!WriteBytes(file, bytes))
        return entries;
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import zipfile,sys,json,base64\n"
                                 "z=zipfile.ZipFile(sys.argv[1])\n"
                                 "print(json.dumps({n: base64.b64encode(z.read(n)).decode() for n in z.namelist()}))"),
                  file});
    // An unreadable archive, a missing Python or a run over 20 seconds gives an empty map, the
    // same answer as an archive without entries.
    if (!python.waitForFinished(20000) || python.exitCode() != 0)
        return entries;
    const QJsonObject o = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    // JSON cannot carry raw bytes, so the contents travel as base64 and are decoded here.
    for (auto it = o.begin(); it != o.end(); ++it)
        entries.insert(it.key(), QByteArray::fromBase64(it.value().toString().toLatin1()));
    return entries;
}
