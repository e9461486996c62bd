/*
 * Saves a label's picture to a JPEG file inside the fixture's folder, then loads the file and
 * compares only its size, since JPEG does not keep exact pixels.
 */
#include "toolkit/PictureLabel.h"
#include "support/ProgramFolderFixture.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {
class Pictures : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        QDir().mkpath(path(QStringLiteral("Pictures")));
    }
};

QImage sample(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    // For 25 by 15, red fills columns 0 to 12 and blue then covers columns 12 to 24 in rows 0 to
    // 7.
    p.fillRect(0, 0, w / 2 + 1, h, QColor(200, 40, 30));
    p.fillRect(w / 2, 0, w - w / 2, h / 2 + 1, QColor(20, 120, 220));
    return img;
}
}

TEST_F(Pictures, UlozeniJPGFromAPictureControl)
{
    QLabel label;
    label.setPixmap(QPixmap::fromImage(sample(25, 15)));
    const QString target = path(QStringLiteral("Pictures/R2.jpg"));
    EXPECT_TRUE(UlozeniJPG(&label, target));
    EXPECT_EQ(QImage(target).size(), QSize(25, 15));
}
