/*
 * Fills a program folder with two recipes and a photo, serves phone pages from it and gives the
 * tests the desktop's own lines to compare with. SetUp prepares the folder, the core and the
 * database in that order; a test then passes its pages to serve(), whose server lives until
 * TearDown or the next serve(). desktopLines() runs the full-screen view on the same database, so
 * expected amounts are computed and not copied into the tests. The functions at the end choose
 * ports and read QR codes, and need no fixture.
 */
#include "PhoneFixture.h"

#include "core/Pictures.h"
#include "core/Settings.h"
#include "recipes/FShowRecept.h"
#include "support/LocalPort.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>

void PhoneFixture::SetUp()
{
    ProgramFolderFixture::SetUp();
    startCore();
    Konfigurace(5) = QStringLiteral("True");
    PocetPorci() = 4;
    // A photo as a camera takes it: large and full of detail, so that it has to be made small.
    QImage photo(3000, 2000, QImage::Format_RGB32);
    // The fixed seed gives the same photo on every run, and the noise keeps JPEG from packing it
    // small.
    QRandomGenerator noise(48);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            line[x] = qRgb((x / 12 + noise.bounded(60)) % 256, (y / 9 + noise.bounded(60)) % 256, 90 + noise.bounded(80));
    }
    ASSERT_TRUE(photo.save(CestaObrazku(QStringLiteral("P01.jpg")), "JPG", 90));
    ExecOrFail(QString::fromUtf8(
        "INSERT INTO Recepty (ID, Nazev, Kategorie, CasovaNarocnost, Narocnost, Suroviny, Postup, Obrazek, PocetOsob, "
        "Neprepocitavat) VALUES ('P01', 'Bramboráky', 21, 40, 1, "
        "'1 kg brambor\r\n2 vejce\r\n3 stroužky česneku\r\n0,5 l mléka\r\n1,5 lžičky soli\r\n125 g hladké mouky\r\n"
        "0,333 l oleje\r\n0,1 g pepře\r\nmajoránka podle chuti\r\nNa posypání:\r\n50 g sýra', "
        "'Brambory oloupejte a nastrouhejte.\r\nPřidejte vejce, česnek, mléko a koření a nechte 10–15 min "
        "odpočinout.\r\nSmažte na oleji asi 3 minuty z každé strany.\r\nHotové nechte 2 sekundy okapat a podávejte "
        "posypané sýrem.', 'P01.jpg', 4, 0)"));
    // This recipe has no picture and is written for 2 people, while the program is set to 4.
    ExecOrFail(QString::fromUtf8(
        "INSERT INTO Recepty (ID, Nazev, Kategorie, CasovaNarocnost, Narocnost, Suroviny, Postup, PocetOsob, "
        "Neprepocitavat) VALUES ('P02', 'Česnečka', 2, 20, 0, '1 l vody\r\n4 stroužky česneku\r\n2 brambory', "
        "'Brambory vařte ve vodě 1 hodinu. Přidejte česnek a vařte ještě 5 minut.', 2, 0)"));
}

void PhoneFixture::TearDown()
{
    // The server goes first, while the program folder still exists.
    m_server.reset();
    ProgramFolderFixture::TearDown();
}

QString PhoneFixture::serve(const QHash<QString, SouborNaMobil>& soubory)
{
    m_server = std::make_unique<PhoneServer>();
    // The content is set before the start, so that the first request already finds it.
    m_server->nastavitObsah(soubory);
    const quint16 from = TestPortFrom();
    if (!m_server->spustit({QStringLiteral("127.0.0.1")}, from, TestPortTo(from)))
        return {};
    return m_server->odkazy().value(0);
}

QStringList PhoneFixture::desktopLines(const QString& id, int porce)
{
    // The view takes the servings from the global setting, which is put back afterwards so that
    // later pages still open at the old number.
    const int saved = PocetPorci();
    PocetPorci() = porce;
    ZobrazeniReceptuFull(id);
    PocetPorci() = saved;
    QStringList out;
    for (const QString& line : TextyReceptu()[0].split(QStringLiteral("\r\n")))
        if (!line.trimmed().isEmpty())
            out << line;
    return out;
}

QStringList PhoneFixture::shoppingLines()
{
    return {QStringLiteral("Zelenina:"),
            QStringLiteral("1 kg brambor"),
            QString::fromUtf8("3 stroužky česneku"),
            QString(),
            QString::fromUtf8("Mléčné výrobky:"),
            QString::fromUtf8("0,5 l mléka"),
            QStringLiteral("@2 vejce")};
}

quint16 TestPortFrom()
{
    return static_cast<quint16>(std::max(1024, FreeLocalPort()));
}

quint16 TestPortTo(quint16 from)
{
    // Without the limit, 65520 + 30 = 65550 would wrap round to 14 in a quint16.
    return static_cast<quint16>(std::min(65535, from + 30));
}

QString DecodeQr(const QByteArray& png)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("qr.png"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(png) != png.size())
        return {};
    // Closing writes out what QFile still buffers, before zbarimg reads the file.
    f.close();
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    // This is also false when zbarimg can't be started, so a missing program gives "" as well.
    if (!zbar.waitForFinished(20000))
        return {};
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}
