// What a page in the capture window may load besides itself, case by case.
#include "browser/RequestRules.h"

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
    for (const auto& c : cases)
        EXPECT_EQ(Prohlizec::NazevWebu(QString::fromLatin1(c.host)), QString::fromLatin1(c.name)) << c.host;
}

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

TEST(RequestRules, EachKindOfRequestByThePageItComesFrom)
{
    const auto O = DruhPozadavku::Obrazek;
    const auto V = DruhPozadavku::Vzhled;
    const auto S = DruhPozadavku::Skript;
    const auto J = DruhPozadavku::Jiny;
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
        // A local page: what it is made of, from its folder and below.
        {"file:///home/u/recepty/kolac.html", "file:///home/u/recepty/kolac_files/foto.jpg", O, true},
        {"file:///home/u/recepty/kolac.html", "file:///home/u/recepty/styl.css", V, true},
        {"file:///home/u/recepty/kolac.html", "file:///home/u/recepty/kolac_files/app.js", S, true},
        {"file:///home/u/recepty/kolac.html", "file:///home/u/recepty/poznamky.txt", J, false},
        {"file:///home/u/recepty/kolac.html", "file:///home/u/foto.jpg", O, false},
        {"file:///home/u/recepty/kolac.html", "file:///home/u/recepty/../.ssh/id_rsa", V, false},
        {"file:///home/u/recepty/kolac.html", "file:///home/u/recepty2/foto.jpg", O, false},
        {"file:///home/u/recepty/kolac.html", "https://www.recepty.cz/foto.jpg", O, false},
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
