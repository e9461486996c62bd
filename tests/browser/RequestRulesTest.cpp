// What a page in the capture window may load besides itself, case by case.
#include "browser/RequestRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Prohlizec::DruhPozadavku;

TEST(RequestRules, ThePageNameIsTheLabelBeforeTheTopLevelDomain)
{
    const struct {
        const char* host;
        const char* name;
    } cases[] = {
        {"www.recepty.cz", "recepty"},
        {"recepty.cz", "recepty"},
        {"WWW.Recepty.CZ", "recepty"},
        {"www.example.co.uk", "example"},
        {"kuchar.com.au", "kuchar"},
        {"recepty.localhost", "recepty"},
        {"localhost", "localhost"},
        {"127.0.0.1", ""},
        {"::1", ""},
        {"", ""},
    };
    // EXPECT_EQ lets the loop go on after a failure, and the host streamed behind it tells which
    // row failed.
    for (const auto& c : cases)
        EXPECT_EQ(Prohlizec::NazevWebu(QString::fromLatin1(c.host)), QString::fromLatin1(c.name)) << c.host;
}

// A picture host is recognised by the page's name standing as a label of its own, whatever the
// ending, or joined to an addition such as "-cdn", "cdn" or "static-". Letters that merely run on
// are not enough: "receptyzdarma.cz" and "mojerecepty.cz" both contain "recepty" and are refused.
// Sharing the "cz" or the "www" does not count either.
TEST(RequestRules, PicturesComeFromThePagesOwnHostAndItsPictureHostOnly)
{
    const struct {
        const char* page;
        const char* pictures;
        bool allowed;
    } cases[] = {
        {"www.recepty.cz", "www.recepty.cz", true},
        {"www.recepty.cz", "img.recepty.cz", true},
        {"www.recepty.cz", "recepty-cdn.net", true},
        {"www.recepty.cz", "cdn.recepty.example", true},
        {"www.recepty.cz", "receptycdn.net", true},
        {"www.recepty.cz", "static-recepty.akamaized.net", true},
        {"www.example.co.uk", "images.example.co.uk", true},
        {"www.recepty.cz", "reklama.cz", false},
        {"www.recepty.cz", "mojerecepty.cz", false},
        {"www.recepty.cz", "receptyzdarma.cz", false},
        {"www.recepty.cz", "cz.tracker.net", false},
        {"www.recepty.cz", "www.cz", false},
        {"127.0.0.1", "127.0.0.1", true},
        {"127.0.0.1", "localhost", false},
        {"www.recepty.cz", "1.2.3.4", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Prohlizec::JeHostObrazkuWebu(QString::fromLatin1(c.page), QString::fromLatin1(c.pictures)), c.allowed)
            << c.page << " " << c.pictures;
}

// The answer depends on three things together: the page's address, the target's address and the
// kind of request. The same picture host therefore gives true for a picture and false for a style,
// script or other request.
TEST(RequestRules, EachKindOfRequestByThePageItComesFrom)
{
    const auto O = DruhPozadavku::Obrazek;
    const auto V = DruhPozadavku::Vzhled;
    const auto S = DruhPozadavku::Skript;
    const auto J = DruhPozadavku::Jiny;
    // The ftp row names the page's own host and is still refused, so the scheme is judged as well
    // as the host. The data: row has no host to compare; it passes because the picture is carried
    // in the address itself. The blank and empty pages have no host, so even an ordinary https
    // picture is refused.
    const struct {
        const char* page;
        const char* target;
        DruhPozadavku kind;
        bool allowed;
    } cases[] = {
        // A web page: anything of its own host, whatever the port or scheme.
        {"https://www.recepty.cz/a/b.html", "https://www.recepty.cz/styl.css", V, true},
        {"https://www.recepty.cz/a/b.html", "http://www.recepty.cz:8080/data.json", J, true},
        {"https://www.recepty.cz/a/b.html", "https://www.recepty.cz/app.js", S, true},
        // Its picture host for pictures only.
        {"https://www.recepty.cz/", "https://img.recepty.cz/kolac.jpg", O, true},
        {"https://www.recepty.cz/", "https://img.recepty.cz/styl.css", V, false},
        {"https://www.recepty.cz/", "https://img.recepty.cz/app.js", S, false},
        {"https://www.recepty.cz/", "https://img.recepty.cz/data.json", J, false},
        // Anybody else nothing, nor other schemes.
        {"https://www.recepty.cz/", "https://ads.reklama.net/pixel.gif", O, false},
        {"https://www.recepty.cz/", "https://ads.reklama.net/ad.js", S, false},
        {"https://www.recepty.cz/", "file:///etc/passwd", O, false},
        {"https://www.recepty.cz/", "ftp://www.recepty.cz/x.png", O, false},
        {"https://www.recepty.cz/", "data:image/png;base64,AAAA", O, true},
        // No page, no requests.
        {"about:blank", "https://www.recepty.cz/foto.jpg", O, false},
        {"", "https://www.recepty.cz/foto.jpg", O, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Prohlizec::JePovolenyPozadavek(QUrl(QString::fromLatin1(c.page)), QUrl(QString::fromLatin1(c.target)),
                                                 c.kind),
                  c.allowed)
            << c.page << " " << c.target;
}

namespace {
// A saved page's folder beside other files: what the page is made of, the files beside it, a
// folder elsewhere, and links that lead out of its folder or into it.
class LocalPage : public ::testing::Test {
protected:
    // Folders come first, then the files in them, then the links to both. A failed ASSERT here
    // returns from SetUp, and gtest then skips the test body, so no test runs on half a tree.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* folder : {"recepty/kolac_files", "recepty2", "tajne"})
            ASSERT_TRUE(QDir(m_dir.path()).mkpath(QString::fromLatin1(folder)));
        // "recepty2" begins with the same letters as "recepty", so its picture catches a
        // comparison of paths as plain text without the closing slash. The files are empty, since
        // the rules are asked about addresses and not about content.
        for (const char* file :
             {"recepty/kolac.html", "recepty/druha.html", "recepty/kolac_files/foto.jpg", "recepty/kolac_files/app.js",
              "recepty/styl.css", "recepty/poznamky.txt", "foto.jpg", "recepty2/foto.jpg", "tajne/heslo.txt"}) {
            QFile f(at(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file;
        }
        // QFile::link takes the target first and the link's name second. Three links sit inside
        // "recepty" and lead out of it; the last sits outside and leads in.
        ASSERT_TRUE(QFile::link(QStringLiteral("/"), at("recepty/sub")));
        ASSERT_TRUE(QFile::link(at("tajne"), at("recepty/venku")));
        ASSERT_TRUE(QFile::link(at("tajne/heslo.txt"), at("recepty/heslo.txt")));
        ASSERT_TRUE(QFile::link(at("recepty"), at("odkaz-recepty")));
    }
    QString at(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QUrl file(const char* name) const { return QUrl::fromLocalFile(at(name)); }

    // gtest builds a new fixture object for each test, so each gets its own folder, which is
    // deleted with the object.
    QTemporaryDir m_dir;
};
}

TEST_F(LocalPage, ItLoadsWhatItIsMadeOfFromItsOwnFolderWithLinksResolved)
{
    const auto O = DruhPozadavku::Obrazek;
    const auto V = DruhPozadavku::Vzhled;
    const auto S = DruhPozadavku::Skript;
    const auto J = DruhPozadavku::Jiny;
    const QUrl page = file("recepty/kolac.html");
    // Each refusal differs from an allowed row in one respect. "poznamky.txt" exists in the page's
    // folder, so its kind alone refuses it. "recepty/sub/etc/passwd" begins with the right folder
    // as text but resolves to /etc/passwd. In the "odkaz-recepty" rows the page has to be resolved
    // too: otherwise its folder would differ from "recepty", where the picture really lies.
    const struct {
        QUrl page;
        QUrl target;
        DruhPozadavku kind;
        bool allowed;
    } cases[] = {
        // What it is made of, from its folder and below.
        {page, file("recepty/kolac_files/foto.jpg"), O, true},
        {page, file("recepty/styl.css"), V, true},
        {page, file("recepty/kolac_files/app.js"), S, true},
        {page, file("recepty/kolac_files/../styl.css"), V, true},
        // Nothing a script or frame asks for; nothing outside; nothing that is not there.
        {page, file("recepty/poznamky.txt"), J, false},
        {page, file("foto.jpg"), O, false},
        {page, file("recepty/../tajne/heslo.txt"), V, false},
        {page, file("recepty2/foto.jpg"), O, false},
        {page, file("recepty/neni.jpg"), O, false},
        {page, QUrl(QStringLiteral("https://www.recepty.cz/foto.jpg")), O, false},
        // Links in its folder that lead elsewhere: to the root, to a folder, to a file.
        {page, file("recepty/sub/etc/passwd"), V, false},
        {page, file("recepty/venku/heslo.txt"), O, false},
        {page, file("recepty/heslo.txt"), O, false},
        // A page opened through a link to its folder is in the same folder.
        {file("odkaz-recepty/kolac.html"), file("odkaz-recepty/styl.css"), V, true},
        {file("odkaz-recepty/kolac.html"), file("recepty/kolac_files/foto.jpg"), O, true},
        {file("odkaz-recepty/kolac.html"), file("odkaz-recepty/venku/heslo.txt"), O, false},
    };
    // The QUrl values are turned into std::string because gtest's message stream has no output of
    // its own for them.
    for (const auto& c : cases)
        EXPECT_EQ(Prohlizec::JePovolenyPozadavek(c.page, c.target, c.kind), c.allowed)
            << c.page.toString().toStdString() << " " << c.target.toString().toStdString();
}

// Navigation is judged by who started it. With byUser false a local target must resolve into the
// page's folder, and a web page or a blank one has no such folder, so it reaches no local file
// here. With byUser true the same targets pass.
TEST_F(LocalPage, WhatItStartsByItselfReachesNoLocalFileOutsideItsFolder)
{
    const QUrl page = file("recepty/kolac.html");
    const QUrl web(QStringLiteral("https://www.recepty.cz/kolac.html"));
    const QUrl passwd = QUrl::fromLocalFile(QStringLiteral("/etc/passwd"));
    // The /etc/passwd target from the same local page appears with byUser false and true, so that
    // flag alone turns the answer from refused to allowed.
    const struct {
        QUrl page;
        QUrl target;
        bool byUser;
        bool allowed;
    } cases[] = {
        // A refresh or redirect: in its folder, or to the web.
        {page, file("recepty/druha.html"), false, true},
        {page, web, false, true},
        {page, passwd, false, false},
        {page, file("tajne/heslo.txt"), false, false},
        {page, file("recepty/sub/etc/passwd"), false, false},
        {page, file("recepty/heslo.txt"), false, false},
        {web, passwd, false, false},
        {QUrl(QStringLiteral("about:blank")), passwd, false, false},
        // What the user clicks or types goes where the program lets it.
        {page, passwd, true, true},
        {web, file("tajne/heslo.txt"), true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Prohlizec::JePovolenaNavigace(c.page, c.target, c.byUser), c.allowed)
            << c.page.toString().toStdString() << " " << c.target.toString().toStdString() << " " << c.byUser;
}
