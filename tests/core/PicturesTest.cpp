/*
 * Checks how pictures are saved as JPEG, named and found again, using real files in a Pictures
 * folder that the fixture makes before each test. sample() draws an image in memory, UlozeniJPG
 * writes it, and Qt's own reader or a second encoding confirms the result. The naming tests need
 * no picture data, so put() just occupies names with empty files. The messages collected by
 * Dialogs tell a silent refusal from a reported failure.
 */
#include "core/Dialogs.h"
#include "core/Pictures.h"
#include "core/ProgramFolder.h"
#include "support/ProgramFolderFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <gtest/gtest.h>

namespace {
std::string s(const QString& q)
{
    return q.toStdString();
}

class Pictures : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        QDir().mkpath(path(QStringLiteral("Pictures")));
    }
    // An empty file is enough, because the naming tests depend on which names exist and not on
    // content. A failed ASSERT here leaves put() alone; the calling test runs on.
    void put(const QString& name)
    {
        QFile f(path(QStringLiteral("Pictures/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
};

// Red and blue overlap by a pixel, so even a 1x1 image is painted: red is 1 / 2 + 1 = 1 wide and
// blue then covers it. On larger images the lower right part keeps the fill, which gives an ARGB32
// image a transparent area.
QImage sample(int w, int h, QImage::Format format = QImage::Format_RGB32)
{
    QImage img(w, h, format);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.fillRect(0, 0, w / 2 + 1, h, QColor(200, 40, 30));
    p.fillRect(w / 2, 0, w - w / 2, h / 2 + 1, QColor(20, 120, 220));
    return img;
}
}

TEST_F(Pictures, UlozeniJPGReadsBackWithItsSize)
{
    // Rows of 24-bit pixels may need padding to a multiple of four bytes: 37 pixels take 111 bytes
    // and need one more, 4 pixels take 12 and need none.
    const struct {
        int w, h;
        QImage::Format format;
    } cases[] = {
        {37, 21, QImage::Format_RGB32},    {1, 1, QImage::Format_RGB32}, // a row of 3 bytes
        {4, 3, QImage::Format_RGB32},                                    // rows of 12 bytes
        {64, 48, QImage::Format_ARGB32},                                 // transparency goes onto white
        {20, 30, QImage::Format_Indexed8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // QPainter cannot draw on an indexed image, so that case is painted in RGB32 and converted
        // afterwards.
        QImage img = c.format == QImage::Format_Indexed8 ? sample(c.w, c.h).convertToFormat(QImage::Format_Indexed8)
                                                         : sample(c.w, c.h, c.format);
        const QString target = path(QStringLiteral("Pictures/R%1x%2.jpg").arg(c.w).arg(c.h));
        EXPECT_TRUE(UlozeniJPG(img, target));
        QImageReader reader(target);
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        const QImage back = reader.read();
        ASSERT_FALSE(back.isNull());
        // JPEG is lossy, so the size is compared and not the pixels.
        EXPECT_EQ(back.size(), QSize(c.w, c.h));
    }
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}

TEST_F(Pictures, UlozeniJPGWritesQualitySeventy)
{
    const QImage img = sample(120, 80);
    const QString target = path(QStringLiteral("Pictures/kvalita.jpg"));
    ASSERT_TRUE(UlozeniJPG(img, target));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    // Encodes the same pixels in memory. A buffer has no file name to take the format from, so
    // "JPG" is given explicitly.
    auto encoded = [&](int quality) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        img.convertToFormat(QImage::Format_RGB888).save(&buffer, "JPG", quality);
        return bytes;
    };
    EXPECT_EQ(written, encoded(70));
    // Shows that the quality changes the bytes for this image, without which the match at 70 would
    // prove little.
    EXPECT_NE(written, encoded(90));
}

TEST_F(Pictures, UlozeniJPGReplacesAnOldPicture)
{
    const QString target = path(QStringLiteral("Pictures/R1.jpg"));
    ASSERT_TRUE(UlozeniJPG(sample(10, 10), target));
    ASSERT_TRUE(UlozeniJPG(sample(30, 20), target));
    EXPECT_EQ(QImage(target).size(), QSize(30, 20));
    // The listing also shows that saving leaves no second file behind.
    EXPECT_EQ(QDir(path(QStringLiteral("Pictures"))).entryList(QDir::Files), QStringList({QStringLiteral("R1.jpg")}));
}

TEST_F(Pictures, UlozeniJPGFailures)
{
    // No path: nothing written, nothing said.
    EXPECT_FALSE(UlozeniJPG(sample(5, 5), QString()));
    EXPECT_FALSE(UlozeniJPG(QImage(), QString()));
    EXPECT_TRUE(Dialogs::messages().isEmpty());

    const struct {
        QImage picture;
        QString target;
    } cases[] = {
        {QImage(), path(QStringLiteral("Pictures/prazdny.jpg"))},
        {sample(5, 5), path(QStringLiteral("Neni/slozka.jpg"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.target));
        // Messages pile up between calls, so the count of two below holds for one case only if the
        // list is emptied first.
        Dialogs::clear();
        EXPECT_FALSE(UlozeniJPG(c.picture, c.target));
        EXPECT_FALSE(QFileInfo::exists(c.target));
        const QList<Dialogs::Shown> shown = Dialogs::messages();
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(s(shown[0].text), "Failed to save to JPG");
        EXPECT_EQ(s(shown[1].text),
                  s(QStringLiteral("Failed to save the picture to the file: '") + c.target + QLatin1Char('\'')));
        EXPECT_EQ(s(shown[1].title), "Morvelina");
        EXPECT_EQ(shown[1].style, Msg::Exclamation);
    }
}

TEST_F(Pictures, UnikatniNazevObrazkuWithoutTheSwitch)
{
    // The name is taken on purpose: with the switch off the folder is cut away, but an existing
    // file does not change the result.
    put(QStringLiteral("photo.jpg"));
    const struct {
        QString in, out;
    } cases[] = {
        {QStringLiteral("C:\\Obrazky\\photo.jpg"), QStringLiteral("photo.jpg")},
        {QStringLiteral("/home/jana/Obrázky/photo.jpg"), QStringLiteral("photo.jpg")},
        {QStringLiteral("photo.jpg"), QStringLiteral("photo.jpg")},
        {QStringLiteral("..\\..\\x.jpg"), QStringLiteral("x.jpg")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s(UnikatniNazevObrazku(c.in, false)), s(c.out)) << s(c.in);
}

TEST_F(Pictures, UnikatniNazevObrazkuCountsUp)
{
    for (const char* taken :
         {"photo.jpg", "photo1.jpg", "img_9.jpg", "123.jpg", "dort.jpeg", "bez", "img_099.jpg", "99999999999999999999.jpg"})
        put(QString::fromLatin1(taken));
    // A trailing number is raised until the name is free: photo.jpg and photo1.jpg exist, so
    // photo2.jpg comes out. Without a number, 1 is added before the extension. Twenty nines exceed
    // a 64-bit integer, yet must still carry into a longer number.
    const struct {
        QString in, out;
    } cases[] = {
        {QStringLiteral("/tmp/photo.jpg"), QStringLiteral("photo2.jpg")},
        {QStringLiteral("C:\\x\\img_9.jpg"), QStringLiteral("img_10.jpg")},
        {QStringLiteral("123.jpg"), QStringLiteral("124.jpg")},
        {QStringLiteral("dort.jpeg"), QStringLiteral("dort1.jpeg")},
        {QStringLiteral("bez"), QStringLiteral("bez1")},
        {QStringLiteral("img_099.jpg"), QStringLiteral("img_100.jpg")},
        {QStringLiteral("99999999999999999999.jpg"), QStringLiteral("100000000000000000000.jpg")},
        {QStringLiteral("novy.jpg"), QStringLiteral("novy.jpg")},
        {QStringLiteral("C:\\x\\"), QStringLiteral("")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s(UnikatniNazevObrazku(c.in, true)), s(c.out)) << s(c.in);
}

TEST_F(Pictures, PicturePathsStayInThePicturesFolder)
{
    EXPECT_EQ(s(CestaObrazku(QStringLiteral("..\\..\\etc\\passwd"))), s(ProgramPath(QStringLiteral("Pictures/passwd"))));
    EXPECT_EQ(s(CestaObrazku(QStringLiteral("../../dort.jpg"))), s(ProgramPath(QStringLiteral("Pictures/dort.jpg"))));
    // A name that is nothing but a parent folder gives no path, the same as an empty name.
    EXPECT_EQ(s(CestaObrazku(QStringLiteral(".."))), "");
    EXPECT_EQ(s(CestaObrazku(QString())), "");

    ASSERT_TRUE(UlozeniJPG(sample(12, 9), path(QStringLiteral("Pictures/R7.jpg"))));
    // Loading cuts the stored folder away too, so a Windows path finds R7.jpg in Pictures.
    EXPECT_EQ(NacteniObrazku(QStringLiteral("C:\\stare\\R7.jpg")).size(), QSize(12, 9));
    EXPECT_TRUE(NacteniObrazku(QStringLiteral("neni.jpg")).isNull());
    EXPECT_TRUE(NacteniObrazku(QString()).isNull());
}
