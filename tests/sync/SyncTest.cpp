// Two machines keep one collection through the household's WebDAV server (a real Apache with
// mod_dav on 127.0.0.1) or through a folder that a sync client keeps: every case ends with every
// recipe on both sides, and a further run changes nothing.
#include "SyncFixture.h"

#include "core/Database.h"
#include "core/Language.h"
#include "core/Pictures.h"
#include "sync/SyncRecipeJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A, B, A: what either side changed reaches the other.
void Exchange(TwoMachines* t, std::function<Sync::Report(int)> sync)
{
    for (int m : {0, 1, 0}) {
        const Sync::Report r = sync(m);
        ASSERT_TRUE(r.ok()) << "machine " << m << ": " << S(Sync::FaultMessage(r.outcome, QStringLiteral("?"))) << " "
                            << S(r.outcome.detail);
    }
    (void)t;
}

}

class SyncBothWays : public TwoMachines, public ::testing::WithParamInterface<bool> { };

// New, edited, deleted and renamed recipes and pictures travel both ways; once both sides are
// in step a run reads nothing but the listing and writes nothing.
TEST_P(SyncBothWays, ChangesOfEitherSideReachTheOtherAndASettledRunWritesNothing)
{
    QTemporaryDir folder;
    if (!GetParam()) // a folder that a sync client keeps
        target = [&] { return Sync::OpenFolder(folder.path()); };
    auto run = [&](int m) { return sync(m); };

    add(A, QStringLiteral("Guláš"), QStringLiteral("500 g hovězího\r\n2 cibule"), qRgb(200, 40, 40));
    add(A, QStringLiteral("Bramboráky"), QStringLiteral("1 kg brambor"));
    add(A, QStringLiteral("Svíčková"), QStringLiteral("1 kg hovězího"), qRgb(10, 200, 10));
    add(B, QStringLiteral("Buchty"), QStringLiteral("500 g mouky"), qRgb(10, 10, 200));
    add(B, QStringLiteral("Kulajda"), QStringLiteral("houby\r\nkopr"));
    const QMap<QString, QString> before = collection(A);
    Exchange(this, run);
    ASSERT_EQ(collection(A).size(), 5);
    EXPECT_EQ(Dump(collection(A)), Dump(collection(B)));
    for (const QString& name : before.keys())
        EXPECT_EQ(collection(B).value(name), before.value(name)) << S(name);

    // Both sides change things.
    edit(A, QStringLiteral("Guláš"), [](RecipeRecord& r) { r.suroviny += QStringLiteral("\r\npaprika"); });
    remove(B, QStringLiteral("Bramboráky"));
    edit(B, QStringLiteral("Kulajda"), [](RecipeRecord& r) { r.nazev = QStringLiteral("Kulajda po jihočesku"); });
    edit(A, QStringLiteral("Svíčková"), [](RecipeRecord& r) { r.hodnoceni = 3; });
    add(B, QStringLiteral("Koláče"), QStringLiteral("tvaroh"), qRgb(250, 250, 0));
    Exchange(this, [&](int m) { return sync(m == A ? B : A); });
    const QMap<QString, QString> a = collection(A);
    EXPECT_EQ(Dump(a), Dump(collection(B)));
    EXPECT_EQ(a.keys(), (QStringList{QStringLiteral("Buchty"), QStringLiteral("Guláš"), QStringLiteral("Koláče"),
                                     QStringLiteral("Kulajda po jihočesku"), QStringLiteral("Svíčková")}));
    EXPECT_TRUE(a.value(QStringLiteral("Guláš")).contains(QStringLiteral("paprika")));
    const QStringList files = serverFiles();
    EXPECT_TRUE(files.filter(QStringLiteral("Kulajda po jihočesku/recipe.json")).size() == 1) << S(files.join('\n'));
    EXPECT_TRUE(files.filter(QStringLiteral("Kulajda/")).isEmpty()) << S(files.join('\n'));
    EXPECT_TRUE(files.filter(QStringLiteral("Bramboráky/")).isEmpty());
    EXPECT_EQ(files.filter(QStringLiteral("/full.jpg")).size(), 4);

    for (int m : {A, B, A, B}) {
        const Sync::Report r = sync(m);
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(r.sent + r.received + r.deletedHere + r.deletedThere, 0) << "machine " << m;
    }
    EXPECT_EQ(S(serverFiles().join(QLatin1Char('\n'))), S(files.join(QLatin1Char('\n'))));
    EXPECT_EQ(Dump(collection(A)), Dump(a));
}

INSTANTIATE_TEST_SUITE_P(WebDavAndFolder, SyncBothWays, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "WebDav" : "Folder"; });

// A recipe changed on both sides is kept twice, the other side's as "<name> (z <device>)",
// and that is told once.
TEST_F(TwoMachines, BothChangedKeepsBothAndTellsOnce)
{
    add(A, QStringLiteral("Řízek"), QStringLiteral("maso"), qRgb(250, 0, 0));
    Exchange(this, [&](int m) { return sync(m); });
    // Both change the text; one also puts another picture.
    use(A);
    const QString picture = UnikatniNazevObrazku(QStringLiteral("rizek.jpg"), true);
    ASSERT_TRUE(ZapisJPG(ColourPicture(qRgb(0, 0, 250)), CestaObrazku(picture)));
    edit(A, QStringLiteral("Řízek"), [&](RecipeRecord& r) {
        r.suroviny = QStringLiteral("vepřové");
        r.obrazek = picture;
    });
    edit(B, QStringLiteral("Řízek"), [](RecipeRecord& r) { r.suroviny = QStringLiteral("kuřecí"); });
    ASSERT_TRUE(sync(A).ok());
    const Sync::Report b = sync(B);
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(b.conflicts, QStringList{QStringLiteral("Řízek (z pracovna)")});
    const Sync::Report a = sync(A);
    ASSERT_TRUE(a.ok());
    EXPECT_TRUE(a.conflicts.isEmpty());
    const QMap<QString, QString> both = collection(A);
    EXPECT_EQ(Dump(both), Dump(collection(B)));
    ASSERT_EQ(both.size(), 2);
    EXPECT_TRUE(both.value(QStringLiteral("Řízek")).contains(QStringLiteral("kuřecí")));
    EXPECT_TRUE(both.value(QStringLiteral("Řízek (z pracovna)")).contains(QStringLiteral("vepřové")));
    for (int m : {B, A})
        EXPECT_EQ(sync(m).sent + sync(m).received, 0);
}

// Another client (Nextcloud Cookbook's web page or phone app) writes recipe.json itself: its
// changes come back, and the keys it wrote that the program does not know stay when the program
// writes the file again.
TEST_F(TwoMachines, ARecipeWrittenByAnotherClientComesBackWithItsOwnKeysKept)
{
    add(A, QStringLiteral("Polévka"), QStringLiteral("voda"));
    ASSERT_TRUE(sync(A).ok());
    auto dav = target();
    QByteArray data;
    ASSERT_TRUE(dav->get(QStringLiteral("Polévka/recipe.json"), data).ok());
    QJsonObject json = QJsonDocument::fromJson(data).object();
    json.insert(QStringLiteral("recipeIngredient"), QJsonArray{QStringLiteral("vývar"), QStringLiteral("nudle")});
    json.insert(QStringLiteral("nutrition"), QJsonObject{{QStringLiteral("calories"), QStringLiteral("120 kcal")}});
    json.insert(QStringLiteral("dateModified"), QStringLiteral("2026-12-18T10:00:00+0000"));
    ASSERT_TRUE(dav->put(QStringLiteral("Polévka/recipe.json"), QJsonDocument(json).toJson(), QString(), false).ok());
    // And one made there, without any key of ours.
    ASSERT_TRUE(dav->makeFolder(QStringLiteral("Palačinky")).ok());
    const QJsonObject pancakes{{QStringLiteral("@context"), QStringLiteral("http://schema.org")},
                               {QStringLiteral("@type"), QStringLiteral("Recipe")},
                               {QStringLiteral("name"), QStringLiteral("Palačinky")},
                               {QStringLiteral("recipeYield"), 6},
                               {QStringLiteral("recipeIngredient"),
                                QJsonArray{QStringLiteral("mléko"), QStringLiteral("vejce")}},
                               {QStringLiteral("recipeInstructions"), QJsonArray{QStringLiteral("Usmažit.")}},
                               {QStringLiteral("keywords"), QStringLiteral("sladké")}};
    ASSERT_TRUE(dav->put(QStringLiteral("Palačinky/recipe.json"), QJsonDocument(pancakes).toJson(), QString(), true).ok());

    const Sync::Report a = sync(A);
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(a.received, 2);
    QMap<QString, QString> c = collection(A);
    EXPECT_TRUE(c.value(QStringLiteral("Polévka")).contains(QStringLiteral("nudle")));
    EXPECT_TRUE(c.contains(QStringLiteral("Palačinky")));

    edit(A, QStringLiteral("Polévka"), [](RecipeRecord& r) { r.postup = QStringLiteral("Uvařit."); });
    edit(A, QStringLiteral("Palačinky"), [](RecipeRecord& r) { r.hodnoceni = 3; });
    ASSERT_TRUE(sync(A).ok());
    ASSERT_TRUE(dav->get(QStringLiteral("Polévka/recipe.json"), data).ok());
    json = QJsonDocument::fromJson(data).object();
    EXPECT_EQ(json.value(QStringLiteral("nutrition")).toObject().value(QStringLiteral("calories")).toString(),
              QStringLiteral("120 kcal"));
    EXPECT_EQ(json.value(QStringLiteral("recipeInstructions")).toArray().first().toString(), QStringLiteral("Uvařit."));
    ASSERT_TRUE(dav->get(QStringLiteral("Palačinky/recipe.json"), data).ok());
    json = QJsonDocument::fromJson(data).object();
    EXPECT_EQ(json.value(QStringLiteral("keywords")).toString(), QStringLiteral("sladké"));
    EXPECT_EQ(json.value(QStringLiteral("morvelina")).toObject().value(QStringLiteral("hodnoceni")).toInt(), 3);

    Exchange(this, [&](int m) { return sync(m == A ? B : A); });
    EXPECT_EQ(Dump(collection(A)), Dump(collection(B)));
    EXPECT_EQ(sync(B).received + sync(A).received, 0);
}

// A run that would delete more than a fifth of either side asks first; kept recipes return to
// the side that lost them.
TEST_F(TwoMachines, LargeDeletionsAreAskedFirst)
{
    for (int i = 1; i <= 5; ++i)
        add(A, QStringLiteral("Recept %1").arg(i), QStringLiteral("sůl"));
    Exchange(this, [&](int m) { return sync(m); });
    for (int i = 1; i <= 3; ++i)
        remove(A, QStringLiteral("Recept %1").arg(i));
    QList<std::pair<int, int>> asked;
    const Sync::Report kept = sync(A, [&](int here, int there) {
        asked.append({here, there});
        return false;
    });
    ASSERT_TRUE(kept.ok());
    EXPECT_TRUE(kept.deletesKept);
    EXPECT_EQ(asked, (QList<std::pair<int, int>>{{0, 3}}));
    EXPECT_EQ(collection(A).size(), 5);

    for (int i = 1; i <= 3; ++i)
        remove(A, QStringLiteral("Recept %1").arg(i));
    asked.clear();
    ASSERT_TRUE(sync(A, [&](int here, int there) {
                    asked.append({here, there});
                    return true;
                }).ok());
    const Sync::Report b = sync(B, [&](int here, int there) {
        asked.append({here, there});
        return true;
    });
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(b.deletedHere, 3);
    EXPECT_EQ(asked, (QList<std::pair<int, int>>{{0, 3}, {3, 0}}));
    EXPECT_EQ(Dump(collection(B)), Dump(collection(A)));
    EXPECT_EQ(collection(B).size(), 2);
}

// A server in trouble: the run stops with a Czech message saying what is wrong, and the next
// run against the working server finishes the job.
TEST_F(TwoMachines, ServerFaultsAreToldInCzechAndTheNextRunGoesOn)
{
    add(A, QStringLiteral("Štrúdl"), QStringLiteral("jablka"), qRgb(90, 60, 30));
    add(B, QStringLiteral("Dort"), QStringLiteral("čokoláda"));
    struct Case {
        const char* name;
        int status;          // for the playing server; -1: Apache itself
        bool onlyWrites;     // the playing server lists, then fails the writes
        const char* address; // for Apache: the path under the server, or a whole address
        const char* password;
        Sync::Fault fault;
        const char* words; // in the message
    };
    const Case cases[] = {
        {"password", -1, false, "/Recipes/", "spatne", Sync::Fault::Password, "heslo"},
        {"missing folder", -1, false, "/Neni/", nullptr, Sync::Fault::NotFound, "neexistuje"},
        {"plain http off this machine", -1, false, "http://example.org/Recipes/", nullptr, Sync::Fault::Address, "https://"},
        {"nothing listens", -1, false, "http://127.0.0.1:1/Recipes/", nullptr, Sync::Fault::Address, "není dostupný"},
        {"forbidden", 403, false, nullptr, nullptr, Sync::Fault::Forbidden, "oprávnění"},
        {"not found", 404, false, nullptr, nullptr, Sync::Fault::NotFound, "neexistuje"},
        {"no WebDAV", 200, false, nullptr, nullptr, Sync::Fault::NotWebDav, "WebDAV"},
        {"changed meanwhile", 412, true, nullptr, nullptr, Sync::Fault::Changed, "změnil"},
        {"no space", 507, true, nullptr, nullptr, Sync::Fault::NoSpace, "místo"},
        {"no answer", 0, false, nullptr, nullptr, Sync::Fault::Timeout, "neodpověděl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaultyDavServer faulty;
        QString address;
        if (c.status >= 0) {
            ASSERT_TRUE(faulty.start(c.status, c.onlyWrites));
            address = faulty.url();
        } else
            address = QString::fromUtf8(c.address).startsWith(QLatin1String("http"))
                          ? QString::fromUtf8(c.address)
                          : m_dav.baseUrl() + QString::fromUtf8(c.address);
        use(A);
        Sync::Outcome refused;
        auto t = Sync::OpenWebDav(address, QString::fromLatin1(DavServer::kUser),
                                  c.password ? QString::fromUtf8(c.password) : QString::fromLatin1(DavServer::kPassword),
                                  &refused, 2);
        Sync::Report r;
        if (t) {
            Sync::Options o;
            o.device = device(A);
            r = Sync::Synchronize(*t, o);
        } else
            r.outcome = refused;
        EXPECT_EQ(r.outcome.fault, c.fault) << r.outcome.status << " " << S(r.outcome.detail);
        const QString message = Sync::FaultMessage(r.outcome, address);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.words))) << S(message);
    }
    {
        // https with a certificate no one vouches for: refused before any password is sent.
        DavServer tls;
        ASSERT_TRUE(tls.start(true)) << S(tls.log());
        Sync::Outcome refused;
        auto t = Sync::OpenWebDav(tls.url(), QString::fromLatin1(DavServer::kUser),
                                  QString::fromLatin1(DavServer::kPassword), &refused, 5);
        ASSERT_TRUE(t);
        Sync::Options o;
        o.device = device(A);
        const Sync::Report r = Sync::Synchronize(*t, o);
        EXPECT_EQ(r.outcome.fault, Sync::Fault::Certificate) << S(r.outcome.detail);
        EXPECT_TRUE(Sync::FaultMessage(r.outcome, tls.url()).contains(QStringLiteral("Certifikát")));
    }
    Exchange(this, [&](int m) { return sync(m); });
    EXPECT_EQ(Dump(collection(A)), Dump(collection(B)));
    EXPECT_EQ(collection(A).size(), 2);
    for (int m : {B, A})
        EXPECT_EQ(sync(m).sent + sync(m).received, 0);
}

// A run killed (kill -9) in the middle, on the sending side while it writes there and on the
// receiving side while it stores: the server holds whole recipes only, and the next run goes on.
TEST_F(TwoMachines, AKilledRunLeavesWholeRecipesAndTheNextRunGoesOn)
{
    constexpr int kCount = 60;
    for (int i = 1; i <= kCount; ++i)
        add(A, QStringLiteral("Recept %1").arg(i), QStringLiteral("mouka %1 g").arg(i * 10),
            i % 3 ? 0 : qRgb(i * 4, 100, 250 - i * 4));
    auto folders = [&] {
        QList<Sync::Entry> root;
        EXPECT_TRUE(target()->list(QString(), root).ok());
        return root;
    };
    for (int m : {A, B}) {
        SCOPED_TRACE(m == A ? "sending" : "receiving");
        closeMachine();
        const pid_t child = fork();
        if (child == 0) {
            sync(m, {}, [m](int done, int) {
                if (m == B && done == 20)
                    raise(SIGKILL);
            });
            _exit(3); // the kill did not come
        }
        if (m == A) {
            // Killed from outside once a few recipes are there.
            for (int tries = 0; tries < 2000 && folders().size() < 8; ++tries)
                QThread::msleep(2);
            ::kill(child, SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        // Whatever is under a recipe's own name there is whole.
        auto dav = target();
        const QList<Sync::Entry> root = folders();
        if (m == A) {
            EXPECT_LT(root.size(), kCount);
        }
        for (const Sync::Entry& e : root) {
            if (e.name.startsWith(QLatin1Char('.')))
                continue;
            QByteArray json;
            ASSERT_TRUE(dav->get(e.name + QStringLiteral("/recipe.json"), json).ok()) << S(e.name);
            EXPECT_EQ(QJsonDocument::fromJson(json).object().value(QStringLiteral("name")).toString(), e.name);
        }
        ASSERT_TRUE(sync(m).ok());
    }
    Exchange(this, [&](int m) { return sync(m); });
    EXPECT_EQ(Dump(collection(A)), Dump(collection(B)));
    EXPECT_EQ(collection(B).size(), kCount);
    EXPECT_EQ(folders().size(), kCount); // no work folder left
    for (int m : {B, A})
        EXPECT_EQ(sync(m).sent + sync(m).received, 0);
}
