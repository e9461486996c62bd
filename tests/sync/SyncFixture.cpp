/*
 * Lets one process play two installations in turn, each with its own program folder and recipe
 * database, so that a test can change either one, synchronise it and compare the results. Program
 * folder, key path, open database and language are global to the process and belong to the machine
 * that m_open names; the recipe helpers and sync() therefore go through use() before touching
 * anything. Each run asks the target function for a new connection, so a test can replace that
 * function to put another store between the machines.
 */
#include "SyncFixture.h"

#include "support/ProgramFolderFixture.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "core/DatabaseOpening.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Pictures.h"
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "sync/SyncRecipeJson.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>

std::string S(const QString& q)
{
    return q.toStdString();
}

// QMap iterates in key order, so equal collections give equal text whatever order the rows were
// read in.
std::string Dump(const QMap<QString, QString>& collection)
{
    std::string all;
    for (auto it = collection.cbegin(); it != collection.cend(); ++it)
        all += S(it.key()) + ": " + S(it.value()) + "\n";
    return all;
}

QImage ColourPicture(QRgb colour)
{
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

void TwoMachines::SetUp()
{
    for (QTemporaryDir& d : m_dirs) {
        ASSERT_TRUE(d.isValid());
        CopyStagedProgram(d.path());
    }
    ASSERT_TRUE(m_dav.start()) << S(m_dav.log());
    target = [this] {
        Sync::Outcome refused;
        return Sync::OpenWebDav(m_dav.url(), QString::fromLatin1(DavServer::kUser),
                                QString::fromLatin1(DavServer::kPassword), &refused);
    };
    Dialogs::clear();
    UkonceniProgramu() = false;
}

void TwoMachines::TearDown()
{
    // The database is closed while its folder still exists; the temporary folders go later, with
    // the fixture's members.
    closeMachine();
    Dialogs::clear();
    SetProgramFolder(QString());
}

void TwoMachines::closeMachine()
{
    // With nothing open this does nothing, so use() and TearDown() can call it freely.
    if (m_open < 0)
        return;
    UzavreniDatabaze();
    ZapomenutiLokalizace();
    m_open = -1;
}

void TwoMachines::use(int m)
{
    if (m_open == m)
        return;
    closeMachine();
    // Folder and key path must point at the new machine before the database opens, or it would
    // work on the other machine's files.
    SetProgramFolder(m_dirs[m].path());
    SecretStore::setKeyPath(m_dirs[m].path() + QStringLiteral("/user-config/secret.key"));
    OtevreniDatabaze();
    ASSERT_FALSE(ChybaDatabaze());
    // The language number comes from this machine's own settings, so it is read after the database
    // opens and before the texts load.
    Konfigurace(0) = VariantText(ProvedeniSQL(QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN = 'Langue'")));
    NacteniLokalizace();
    NacteniKategorii();
    NacteniKonfigurace();
    m_open = m;
}

Sync::Report TwoMachines::sync(int m, std::function<bool(int, int)> confirm, std::function<void(int, int)> progress)
{
    use(m);
    auto t = target();
    Sync::Options o;
    // The other machine may show this name: a recipe changed on both sides can appear there as
    // "Řízek (z pracovna)".
    o.device = device(m);
    o.confirmDeletes = std::move(confirm);
    o.progress = std::move(progress);
    return Sync::Synchronize(*t, o);
}

QString TwoMachines::add(int m, const QString& name, const QString& ingredients, QRgb colour)
{
    use(m);
    RecipeRecord r;
    r.nazev = name;
    r.suroviny = ingredients;
    r.postup = QStringLiteral("Smíchat.\r\nUpéct.");
    r.kategorie = 2;
    r.hodnoceni = 2;
    r.pocetOsob = 4;
    RecipePicture p;
    // Zero means no picture. Black still counts as a colour, because qRgb(0, 0, 0) sets the alpha
    // byte and gives 0xFF000000.
    if (colour) {
        r.obrazek = UnikatniNazevObrazku(QStringLiteral("foto.jpg"), true);
        p = RecipePicture::written(ColourPicture(colour));
    }
    EXPECT_EQ(RecipeStore::Insert(r, p), RecipeStore::Result::Stored);
    return r.id;
}

namespace {
QString idOf(const QString& name)
{
    SqlQuery q(*Spojeni(), QStringLiteral("SELECT ID FROM Recepty WHERE Nazev=") + LiteralSQL(name));
    return q.next() ? q.text(0) : QString();
}
}

void TwoMachines::edit(int m, const QString& name, const std::function<void(RecipeRecord&)>& change)
{
    use(m);
    const QString id = idOf(name);
    ASSERT_FALSE(id.isEmpty()) << S(name);
    RecipeRecord r;
    SqlQuery q(*Spojeni(), QStringLiteral("SELECT * FROM Recepty WHERE ID=") + LiteralSQL(id));
    ASSERT_TRUE(q.next());
    // The whole row is loaded first, so the fields that the callback leaves alone are written back
    // as they were.
    for (int i = 0; i < q.columnCount(); ++i)
        r.set(q.columnName(i), q.isNull(i) ? QVariant() : q.value(i));
    change(r);
    ASSERT_EQ(RecipeStore::Update(r), RecipeStore::Result::Stored);
}

void TwoMachines::remove(int m, const QString& name)
{
    use(m);
    ASSERT_EQ(RecipeStore::Delete({idOf(name)}), 1);
}

QMap<QString, QString> TwoMachines::collection(int m)
{
    use(m);
    QMap<QString, QString> all;
    SqlQuery q(*Spojeni(), QStringLiteral("SELECT * FROM Recepty"));
    while (q.next()) {
        RecipeRecord r;
        for (int i = 0; i < q.columnCount(); ++i)
            r.set(q.columnName(i), q.isNull(i) ? QVariant() : q.value(i));
        // Pictures are compared by a hash of their bytes, not by file name. The hash stays empty
        // for a recipe without a picture and also when the file cannot be opened, so a lost file
        // shows as a difference.
        QByteArray picture;
        QFile f(CestaObrazku(r.obrazek));
        if (!r.obrazek.isEmpty() && f.open(QIODevice::ReadOnly))
            picture = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex();
        const QJsonObject essence = Sync::Essence(Sync::RecipeJson(r, !picture.isEmpty(), QString(), 0, {}));
        // The name is the key: two recipes of the same name would count as one here.
        all.insert(r.nazev, QString::fromUtf8(QJsonDocument(essence).toJson(QJsonDocument::Compact) + " " + picture));
    }
    return all;
}

QStringList TwoMachines::serverFiles()
{
    auto t = target();
    QStringList files;
    QList<Sync::Entry> root;
    EXPECT_TRUE(t->list(QString(), root).ok());
    for (const Sync::Entry& e : std::as_const(root)) {
        QList<Sync::Entry> inner;
        t->list(e.name, inner);
        for (const Sync::Entry& f : std::as_const(inner))
            files << e.name + QLatin1Char('/') + f.name + QLatin1Char(' ') + Sync::PlainTag(f.tag);
    }
    // Sorting makes two listings comparable whatever order the target returned them in.
    files.sort();
    return files;
}
