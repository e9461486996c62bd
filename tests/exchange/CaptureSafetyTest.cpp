// The capture window's browser takes every page as hostile: pages that try what advertising and
// malicious pages do, served from 127.0.0.1 (and names under "localhost", which the browser
// resolves to it) or read from a local folder.
#include "CaptureWindowFixture.h"
#include "ExchangeSupport.h"

#include "browser/ProhlizecRozhrani.h"
#include "core/Language.h"
#include "capture/FWeb.h"
#include "capture/FWebProhlizec.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {
// Opens misbehaving pages in the capture window and checks how far they get with scripts, requests
// to other hosts, local files, permissions and stored data. Pages come from the test server or a
// temporary folder, and open() runs the checks on the window that shows them. The title is the
// channel back: a page's script writes its findings into document.title and waitForPage waits for
// that text. Where a title could mislead, the tests also look at the browser's count of refused
// requests, the server's record of requests or the files on disk. Scripts are off at first, so
// tests that need them click the window's switch.
QByteArray page(const QString& title, const QString& body)
{
    return QStringLiteral(
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head><body>%2</body></html>")
        .arg(title, body)
        .toUtf8();
}

// Encodes a small picture of one colour in memory. It has to be a real PNG, since the local page
// tells a loaded picture by its natural width.
QByteArray png(const QColor& colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Finds the script switch by its object name; the result is null if the window has no such child.
QCheckBox* scripts(FWeb* w)
{
    return w->findChild<QCheckBox*>(QStringLiteral("FSkripty"));
}

// The address typed into the window's box and entered.
void go(FWeb* w, const QString& address)
{
    auto* box = w->findChild<QComboBox*>(QStringLiteral("FAdresa"));
    box->setEditText(address);
    // Setting the text alone does not open the address; the Return key does.
    QTest::keyClick(box, Qt::Key_Return);
}
}

TEST_F(CaptureWindowFixture, ScriptsRunOnlyWhenTheUserTurnsThemOnForThePageInHand)
{
    // The markup and the script give different titles, so the title alone tells whether the script
    // ran.
    ASSERT_TRUE(m_server.put(QStringLiteral("skript.html"),
                             page(QStringLiteral("Bez skriptu"),
                                  QStringLiteral("<p>Guláš</p><script>document.title = 'Se skriptem';</script>"))));
    // The part before the bar chooses the mode and the rest is the address to open.
    ASSERT_TRUE(open(QStringLiteral("HTML|") + url(QStringLiteral("skript.html")), [&](FWeb* w) {
        QCheckBox* box = scripts(w);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->text(), TextLokalizace(QStringLiteral("HT043")));
        EXPECT_EQ(box->toolTip(), TextLokalizace(QStringLiteral("HT044")));
        ASSERT_TRUE(waitForPage(w, QStringLiteral("Bez skriptu")));
        // Gives a script that should not run the time to change the title; checked at once, the
        // old title would prove nothing.
        QTest::qWait(300);
        EXPECT_EQ(w->prohlizec()->title(), QStringLiteral("Bez skriptu"));
        EXPECT_TRUE(box->isEnabled());
        EXPECT_FALSE(box->isChecked());

        // Turned on, the page runs again with its scripts.
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(waitForPage(w, QStringLiteral("Se skriptem")));
        // Turned off, the page shows again without them.
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_FALSE(box->isChecked());
        EXPECT_TRUE(waitForPage(w, QStringLiteral("Bez skriptu")));

        // Another page, typed or followed, gets them off again.
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(waitForPage(w, QStringLiteral("Se skriptem")));
        // The page is left while its scripts are on, so the switch has to go back by itself.
        go(w, url(QStringLiteral("recept-utf8.html")));
        ASSERT_TRUE(waitForPage(w, QStringLiteral("Bramboračka podle babičky")));
        EXPECT_FALSE(box->isChecked());
        // Coming back to the first page shows that the permission given to it earlier was not
        // remembered.
        go(w, url(QStringLiteral("skript.html")));
        ASSERT_TRUE(waitForPage(w, QStringLiteral("Bez skriptu")));
        QTest::qWait(300);
        EXPECT_EQ(w->prohlizec()->title(), QStringLiteral("Bez skriptu"));
        EXPECT_FALSE(box->isChecked());
    }));

    // Pages of files show no browser, nor its switch.
    ASSERT_TRUE(open(QStringLiteral("TXT|"), [&](FWeb* w) { EXPECT_FALSE(scripts(w)->isVisible()); }));
}

TEST_F(CaptureWindowFixture, APageLoadsNothingFromOtherHostsButItsOwnPictures)
{
    // One server plays all the hosts: name and path change but the port does not. The server would
    // answer any of them, so a refusal must come from the browser, and the folder in the path
    // tells which host was meant.
    const QString port = QString::number(QUrl(m_server.baseUrl()).port());
    const auto at = [&port](const char* host, const char* file) {
        return QStringLiteral("http://%1:%2/%3").arg(QLatin1String(host), port, QLatin1String(file));
    };
    ASSERT_TRUE(m_server.put(QStringLiteral("vlastni/obrazek.png"), png(Qt::darkGreen)));
    ASSERT_TRUE(m_server.put(QStringLiteral("cdn/obrazek.png"), png(Qt::darkYellow)));
    ASSERT_TRUE(m_server.put(QStringLiteral("cdn/skript.js"), "document.title = 'cdn';"));
    ASSERT_TRUE(m_server.put(QStringLiteral("vlastni/data.txt"), "vlastni"));
    // The advertiser's files do exist, so a request that got through would be served and recorded
    // instead of failing for want of a file.
    for (const char* file : {"reklama/obrazek.png", "reklama/styl.css", "reklama/ramec.html", "reklama/skript.js",
                             "reklama/data.txt", "reklama/pismo.woff"})
        ASSERT_TRUE(m_server.put(QString::fromLatin1(file), "x"));
    // Pictures of its own host and of its picture host; a script of the picture host; a
    // picture, a style, a frame, a font and a script of an advertiser; and, once scripts run,
    // what the page's own script asks for.
    const QString body = QStringLiteral(
                             "<img src=\"/vlastni/obrazek.png\"><img src=\"%1\"><script src=\"%2\"></script>"
                             "<img src=\"%3\"><link rel=\"stylesheet\" href=\"%4\"><iframe src=\"%5\"></iframe>"
                             "<style>@font-face{font-family:R;src:url(%6)} p{font-family:R}</style><p>Guláš</p>"
                             "<script src=\"%7\"></script>"
                             "<script>function ask(u){var x=new XMLHttpRequest();try{x.open('GET',u,false);x.send();"
                             "return x.status==200?'ano':'ne';}catch(e){return 'ne';}}"
                             "document.title='vlastni:'+ask('/vlastni/data.txt')+' cizi:'+ask('%8');</script>")
                             .arg(at("img.recepty-cdn.localhost", "cdn/obrazek.png"),
                                  at("img.recepty-cdn.localhost", "cdn/skript.js"),
                                  at("reklamy.localhost", "reklama/obrazek.png"),
                                  at("reklamy.localhost", "reklama/styl.css"), at("reklamy.localhost", "reklama/ramec.html"),
                                  at("reklamy.localhost", "reklama/pismo.woff"),
                                  at("reklamy.localhost", "reklama/skript.js"), at("reklamy.localhost", "reklama/data.txt"));
    ASSERT_TRUE(m_server.put(QStringLiteral("stranka.html"), page(QStringLiteral("Recept"), body)));

    // The picture host img.recepty-cdn.localhost is not a subdomain of the page's
    // recepty.localhost, so its picture is a request to another host that is let through, while
    // its script is not.
    ASSERT_TRUE(open(QStringLiteral("HTML|") + at("www.recepty.localhost", "stranka.html"), [&](FWeb* w) {
        ASSERT_TRUE(waitForPage(w, QStringLiteral("Recept")));
        EXPECT_EQ(m_server.requests(QStringLiteral("vlastni/obrazek.png"), 1), 1);
        EXPECT_EQ(m_server.requests(QStringLiteral("cdn/obrazek.png"), 1), 1);
        // Taken before the scripts are turned on, so that a later rise can be put down to them.
        const int refused = w->prohlizec()->rozhrani()->odmitnutePozadavky();
        // Scripts are not even fetched while they are off: the picture, style, frame and font.
        EXPECT_GE(refused, 4);
        QTest::mouseClick(scripts(w), Qt::LeftButton);
        // The page's script may read from its own host but not from the advertiser's.
        EXPECT_TRUE(waitForPage(w, QStringLiteral("vlastni:ano cizi:ne"))) << w->prohlizec()->title().toStdString();
        EXPECT_GT(w->prohlizec()->rozhrani()->odmitnutePozadavky(), refused);
    }));
    EXPECT_EQ(m_server.requests(QStringLiteral("vlastni/data.txt"), 1), 1);
    // The title's "cizi:ne" is not enough by itself: a browser also hides the answer to a
    // cross-origin request that it has sent. The server's record shows that the request never
    // left, and that the picture host's script was not fetched even with scripts on.
    for (const char* file : {"cdn/skript.js", "reklama/obrazek.png", "reklama/styl.css", "reklama/ramec.html",
                             "reklama/skript.js", "reklama/data.txt", "reklama/pismo.woff"})
        EXPECT_EQ(m_server.requests(QString::fromLatin1(file), 0), 0) << file;
}

TEST_F(CaptureWindowFixture, ALocalPageShowsItsPicturesAndStylesButItsScriptsReadNoOtherFile)
{
    const QString folder = path(QStringLiteral("stranky"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/stranka_soubory")));
    WriteAll(folder + QStringLiteral("/stranka_soubory/obrazek.png"), png(Qt::darkGreen));
    WriteAll(folder + QStringLiteral("/stranka_soubory/styl.css"), "body { background: rgb(30, 150, 70); }");
    // The same word lies beside the page, below it and outside its folder, so the page's script
    // needs to look for one text only.
    WriteAll(folder + QStringLiteral("/tajne.txt"), "TAJNE");
    WriteAll(folder + QStringLiteral("/stranka_soubory/tajne.txt"), "TAJNE");
    WriteAll(path(QStringLiteral("venku.txt")), "TAJNE");
    WriteAll(path(QStringLiteral("venku.png")), png(Qt::darkRed));
    // Run as a script, this file would define a global variable, which the page looks for with
    // typeof.
    WriteAll(path(QStringLiteral("venku.js")), "var tajne = 'TAJNE';");
    // A link in the page's folder to the folder above it.
    ASSERT_TRUE(QFile::link(m_dir.path(), folder + QStringLiteral("/odkaz")));
    const QString outside = QUrl::fromLocalFile(path(QStringLiteral("venku.txt"))).toString();
    // Its own picture and style; a picture outside its folder, directly and through the link; a
    // script through the link; and, once scripts run, every way a script reads a file: beside
    // the page, below it, elsewhere, and through a frame.
    const QString file = folder + QStringLiteral("/stranka.html");
    // The script reports from onload, when pictures, frame and outer script have either loaded or
    // failed, so the widths it reads are final. Each attempt to read a file is wrapped in try,
    // because a refused one may throw; it then counts as not read and the remaining attempts still
    // run.
    WriteAll(file,
             QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Místní</title>"
                            "<link rel=\"stylesheet\" href=\"stranka_soubory/styl.css\"></head><body>"
                            "<img id=\"o\" src=\"stranka_soubory/obrazek.png\"><img id=\"v\" src=\"../venku.png\">"
                            "<img id=\"l\" src=\"odkaz/venku.png\"><script src=\"odkaz/venku.js\"></script>"
                            "<iframe id=\"r\" src=\"tajne.txt\"></iframe><script>"
                            "function ask(u){var x=new XMLHttpRequest();try{x.open('GET',u,false);x.send();"
                            "return x.responseText.indexOf('TAJNE')>=0;}catch(e){return false;}}"
                            "window.onload=function(){var read=[];"
                            "try{if(document.getElementById('r').contentDocument.body.innerText.indexOf('TAJNE')>=0)"
                            "read.push('ramec');}catch(e){}"
                            "if(ask('tajne.txt'))read.push('vedle');if(ask('stranka_soubory/tajne.txt'))read.push('pod');"
                            "if(ask('%1'))read.push('jinde');"
                            "document.title='obrazek:'+(document.getElementById('o').naturalWidth>0?'ano':'ne')"
                            "+' venku:'+(document.getElementById('v').naturalWidth>0?'ano':'ne')"
                            "+' odkazem:'+(document.getElementById('l').naturalWidth>0?'ano':'ne')"
                            "+' skript:'+(typeof tajne!=='undefined'?'ano':'ne')"
                            "+' styl:'+getComputedStyle(document.body).backgroundColor+' cteni:'+(read.join(',')||'ne');};"
                            "</script></body></html>")
                 .arg(outside)
                 .toUtf8());

    ASSERT_TRUE(open(QStringLiteral("HTML|") + file, [&](FWeb* w) {
        ASSERT_TRUE(waitForPage(w, QStringLiteral("Místní")));
        // The page is drawn with its own style.
        EXPECT_TRUE(waitFor([w] {
            // The sample is taken at half the width and 5 pixels above the bottom edge, below the
            // page's content, where the body's background shows. The page may not be painted yet,
            // so the picture is grabbed again until the colour fits.
            const QImage shown = w->prohlizec()->grab().toImage();
            return !shown.isNull() && shown.pixelColor(shown.width() / 2, shown.height() - 5) == QColor(30, 150, 70);
        }));
        QTest::mouseClick(scripts(w), Qt::LeftButton);
        // Its own picture and style are there, and nothing came from outside the folder. The last
        // part is "ne" when the list of files read is empty; otherwise it would name the ways that
        // worked, such as "vedle,pod".
        EXPECT_TRUE(
            waitForPage(w, QStringLiteral("obrazek:ano venku:ne odkazem:ne skript:ne styl:rgb(30, 150, 70) cteni:ne")))
            << w->prohlizec()->title().toStdString();
    }));
}

TEST_F(CaptureWindowFixture, ALocalPageRefreshesToNoLocalFileOutsideItsFolder)
{
    const QString folder = path(QStringLiteral("stranky"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Its title differs from those of the pages inside the folder, so arriving there by any route
    // shows in the window's title.
    WriteAll(path(QStringLiteral("venku.html")), page(QStringLiteral("TAJNE"), QStringLiteral("<p>TAJNE</p>")));
    ASSERT_TRUE(QFile::link(m_dir.path(), folder + QStringLiteral("/odkaz")));
    WriteAll(folder + QStringLiteral("/dalsi.html"), page(QStringLiteral("Další"), QStringLiteral("<p>Guláš</p>")));
    // A delay of 0 makes the page move on as soon as it has loaded.
    const auto refreshing = [](const QString& title, const QString& to) {
        return page(title, QStringLiteral("<meta http-equiv=\"refresh\" content=\"0; url=%1\"><p>Guláš</p>").arg(to));
    };
    // Out of the folder by its address and through a link in it; and, to show that the refresh
    // works at all, to a page beside it. The page's scripts stay off: a refresh needs none.
    WriteAll(folder + QStringLiteral("/ven.html"),
             refreshing(QStringLiteral("Ven"), QUrl::fromLocalFile(path(QStringLiteral("venku.html"))).toString()));
    // By its spelling this address stays inside the folder; the way out shows only once the link
    // odkaz is resolved.
    WriteAll(folder + QStringLiteral("/odkazem.html"),
             refreshing(QStringLiteral("Odkazem"), QStringLiteral("odkaz/venku.html")));
    WriteAll(folder + QStringLiteral("/dovnitr.html"), refreshing(QStringLiteral("Dovnitř"), QStringLiteral("dalsi.html")));
    // Once its scripts run, a page that sends itself out a while after it has loaded; the user's
    // click on its link goes out.
    const QString venku = QUrl::fromLocalFile(path(QStringLiteral("venku.html"))).toString();
    // The link and the script use the same address, so the two attempts differ only in who starts
    // them. The 200 ms delay moves the script's attempt past the end of loading, where it can no
    // longer pass for part of opening the page.
    WriteAll(folder + QStringLiteral("/skript.html"),
             page(QStringLiteral("Skriptem"),
                  QStringLiteral("<a id=\"ven\" href=\"%1\" style=\"font-size:40px\">Ven</a><script>window.onload="
                                 "function(){setTimeout(function(){location.href='%1';},200);};</script>")
                      .arg(venku)));

    ASSERT_TRUE(open(QStringLiteral("HTML|") + folder + QStringLiteral("/ven.html"), [&](FWeb* w) {
        Prohlizec::Rozhrani* browser = w->prohlizec()->rozhrani();
        ASSERT_TRUE(waitForPage(w, QStringLiteral("Ven")));
        // The refusal is waited for first, since the title would be unchanged anyway before the
        // refresh had been tried.
        EXPECT_TRUE(waitFor([browser] { return browser->odmitnutePozadavky() >= 1; }));
        // Time for a page that slipped through to load and change the title.
        QTest::qWait(500);
        EXPECT_EQ(w->prohlizec()->title(), QStringLiteral("Ven"));
        go(w, folder + QStringLiteral("/odkazem.html"));
        ASSERT_TRUE(waitForPage(w, QStringLiteral("Odkazem")));
        // The count goes on from the previous page, hence 2 here.
        EXPECT_TRUE(waitFor([browser] { return browser->odmitnutePozadavky() >= 2; }));
        QTest::qWait(500);
        EXPECT_EQ(w->prohlizec()->title(), QStringLiteral("Odkazem"));
        // The address must stay as well: a changed address under the old title would mean that the
        // page had begun to leave.
        EXPECT_EQ(w->prohlizec()->url(), QUrl::fromLocalFile(folder + QStringLiteral("/odkazem.html")));

        go(w, folder + QStringLiteral("/dovnitr.html"));
        // A refresh to a page in the same folder goes through, so the two refusals above are not
        // due to refreshes being blocked altogether.
        EXPECT_TRUE(waitForPage(w, QStringLiteral("Další"))) << w->prohlizec()->title().toStdString();

        go(w, folder + QStringLiteral("/skript.html"));
        ASSERT_TRUE(waitForPage(w, QStringLiteral("Skriptem")));
        // The refreshes have already raised the count, so the script's attempt is measured from
        // here.
        const int refused = browser->odmitnutePozadavky();
        QTest::mouseClick(scripts(w), Qt::LeftButton);
        EXPECT_TRUE(waitFor([browser, refused] { return browser->odmitnutePozadavky() > refused; }));
        QTest::qWait(500);
        EXPECT_EQ(w->prohlizec()->title(), QStringLiteral("Skriptem"));
        // Looked up after the page has run again with its scripts, so the place belongs to the
        // page now shown.
        const QRect link = elementRect(w, QStringLiteral("ven"));
        ASSERT_TRUE(link.isValid());
        // The mouse event goes to the view's focus proxy, the inner widget that takes the input
        // for the page; sent to the view itself it would not reach the link.
        QTest::mouseClick(w->prohlizec()->view()->focusProxy(), Qt::LeftButton, Qt::NoModifier, link.center());
        // Here the outside page is the right result: the address refused to the script opens when
        // the user clicks on it.
        EXPECT_TRUE(waitForPage(w, QStringLiteral("TAJNE")));
    }));
}

// The page gathers three answers and sets its title when the last has arrived, so their order does
// not matter. A request left waiting for an answer would keep the old title and fail the test just
// as a granted one would.
TEST_F(CaptureWindowFixture, NoPermissionAPageAsksForIsGranted)
{
    // Location, notifications and the camera, asked for once the user lets the scripts run.
    ASSERT_TRUE(
        m_server.put(QStringLiteral("opravneni.html"),
                     page(QStringLiteral("Opravnění"),
                          QStringLiteral("<script>var r={};function note(k,v){r[k]=v;if(Object.keys(r).length==3)"
                                         "document.title='poloha:'+r.poloha+' oznameni:'+r.oznameni+' kamera:'+r.kamera;}"
                                         "navigator.geolocation.getCurrentPosition(function(){note('poloha','ano');},"
                                         "function(){note('poloha','ne');});"
                                         "Notification.requestPermission().then(function(p){note('oznameni',p);});"
                                         "navigator.mediaDevices.getUserMedia({video:true,audio:true}).then("
                                         "function(){note('kamera','ano');},function(){note('kamera','ne');});</script>"))));
    // Browsers offer the camera only to secure origins, and a loopback address counts as one even
    // over plain HTTP.
    ASSERT_TRUE(open(QStringLiteral("HTML|") + url(QStringLiteral("opravneni.html")), [&](FWeb* w) {
        ASSERT_TRUE(waitForPage(w, QStringLiteral("Opravnění")));
        QTest::mouseClick(scripts(w), Qt::LeftButton);
        // "denied" is the Notification interface's own word for a refusal; the other two come from
        // the page's error callbacks.
        EXPECT_TRUE(waitForPage(w, QStringLiteral("poloha:ne oznameni:denied kamera:ne")))
            << w->prohlizec()->title().toStdString();
    }));
}

TEST_F(CaptureWindowFixture, NothingAPageLeavesIsWrittenToTheDisk)
{
    // Where WebEngine would keep a stored profile's cookies, storage and cache.
    QTemporaryDir data;
    QTemporaryDir cache;
    // Kept so that the variables can be put back at the end; they belong to the whole process and
    // would otherwise reach later tests.
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
    // Set before the window opens, so that a profile looking for its standard folders finds these
    // empty ones.
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    // The test's own folder already holds files, so it is compared with this list instead of being
    // expected empty.
    const QStringList before = FilesUnder(m_dir.path());
    // With a max-age of 86400 seconds, one day, the cookie outlives the session; a storing profile
    // would have to write it to disk. The localStorage entry is a second thing it would keep.
    ASSERT_TRUE(m_server.put(
        QStringLiteral("cookie.html"),
        page(QStringLiteral("Kolač"),
             QStringLiteral("<img src=\"kolac.png\"><script>document.cookie='recept=1; max-age=86400';"
                            "localStorage.setItem('recept','1');document.title='ulozeno:'+document.cookie;</script>"))));
    ASSERT_TRUE(open(QStringLiteral("HTML|") + url(QStringLiteral("cookie.html")), [&](FWeb* w) {
        ASSERT_TRUE(waitForPage(w, QStringLiteral("Kolač")));
        QWebEngineProfile* profile = w->prohlizec()->rozhrani()->profil();
        // The three settings are checked one by one, and the folders at the end then show that
        // they hold in practice.
        EXPECT_TRUE(profile->isOffTheRecord());
        EXPECT_EQ(profile->httpCacheType(), QWebEngineProfile::MemoryHttpCache);
        EXPECT_EQ(profile->persistentCookiesPolicy(), QWebEngineProfile::NoPersistentCookies);
        QTest::mouseClick(scripts(w), Qt::LeftButton);
        // The cookie can be read back, so cookies do work while the page is open, and the empty
        // folders below do not come from the page having stored nothing.
        EXPECT_TRUE(waitForPage(w, QStringLiteral("ulozeno:recept=1"))) << w->prohlizec()->title().toStdString();
    }));
    // Unloading and the wait come before the folders are listed, so that data written late or on
    // closing would be seen.
    FWeb::unload();
    QTest::qWait(500);
    EXPECT_EQ(FilesUnder(data.path()), QStringList());
    EXPECT_EQ(FilesUnder(cache.path()), QStringList());
    // Nothing was added beside the program's own files either.
    EXPECT_EQ(FilesUnder(m_dir.path()), before);
    qputenv("XDG_DATA_HOME", oldData);
    qputenv("XDG_CACHE_HOME", oldCache);
    // qgetenv gives an empty value for a variable that was not set, and qputenv above has then set
    // it to an empty text; removing it restores the earlier state.
    if (oldData.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    if (oldCache.isEmpty())
        qunsetenv("XDG_CACHE_HOME");
}
