// The recipe window's picture dialog, the real one of Qt: it offers every picture Qt reads.
#include "RecipeWindowFixture.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "recipes/FRead.h"
#include "support/TypedFileDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <QTimer>

namespace {
// Runs `steps` on the file dialog once it shows; rejects it after ten seconds whatever happens.
void whenDialogShown(std::function<bool(QFileDialog*)> steps)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, steps, started] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (started->elapsed() > 10000)
                timer->deleteLater();
            return;
        }
        if (steps(dialog) || started->elapsed() > 10000) {
            timer->deleteLater();
            if (dialog->isVisible())
                dialog->reject();
        }
    });
    timer->start();
}

// The file names the dialog lists in its current folder.
QSet<QString> listed(QFileDialog* dialog)
{
    QSet<QString> names;
    auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    if (!view)
        return names;
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < view->model()->rowCount(root); ++r)
        names << view->model()->index(r, 0, root).data().toString();
    return names;
}
}

TEST_F(RecipeWindowFixture, PictureDialogOffersEveryPictureQtReads)
{
    const QString folder = path("fotky");
    QDir().mkpath(folder);
    QImage photo(120, 90, QImage::Format_RGB32);
    photo.fill(QColor(210, 120, 40));
    const QSet<QString> pictures = {"obed.png", "vecere.jpeg", "snidane.jpg", "FOTO.JPG", "svacina.bmp", "dort.gif"};
    for (const QString& name : pictures) {
        // Qt writes no GIF: that one holds a PNG, which the dialog cannot tell by its name.
        const QString suffix = name.section('.', -1).toUpper();
        QFile file(folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(photo.save(&file, suffix == "GIF" ? "PNG" : suffix.toLatin1().constData())) << name.toStdString();
    }
    for (const char* other : {"poznamky.txt", "recept.rtf"}) {
        QFile file(folder + "/" + other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("text");
    }

    QStringList filters;
    QSet<QString> shown;
    openRecipe("FRead.edit", "R01", [&](FRead* f) {
        Dialogs::setTestMode(false);
        bool moved = false;
        whenDialogShown([&](QFileDialog* dialog) {
            if (!moved) {
                moved = true;
                filters = dialog->nameFilters();
                dialog->setDirectory(folder);
                return false;
            }
            // The folder is read in the background: wait for its pictures.
            shown = listed(dialog);
            if (!shown.contains("vecere.jpeg") || !shown.contains("obed.png"))
                return false;
            // As the user does: the name typed into the dialog's name box, then Open.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name)
                return true;
            name->setText("vecere.jpeg");
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
            return true;
        });
        QTest::mouseClick(f->findChild<QWidget*>("FBInsertPicture"), Qt::LeftButton);
        Dialogs::setTestMode(true);
        EXPECT_EQ(f->obrazek().size(), QSize(120, 90));
        f->hide();
    });

    ASSERT_FALSE(filters.isEmpty());
    const QString offered = filters.first();
    EXPECT_TRUE(offered.startsWith(TextLokalizace("RW013") + " (*.jpg *.jpeg *.png ")) << offered.toStdString();
    for (const char* pattern : {"*.bmp", "*.gif", "*.dib"})
        EXPECT_TRUE(offered.contains(pattern)) << pattern;
    EXPECT_FALSE(offered.contains("*.wmf"));
    // Every picture shows, whatever the letter case of its name; other files do not.
    EXPECT_EQ(shown, pictures);
}

TEST_F(RecipeWindowFixture, APicturePathTypedIntoTheDialogAndEnteredIsTaken)
{
    // The recipe window follows the focus, which comes back to it while the dialog goes.
    const QString picture = path("fotky/obed.png");
    QDir().mkpath(path("fotky"));
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(QColor(40, 120, 210));
    ASSERT_TRUE(photo.save(picture));
    bool typed = false;
    bool closedByEnter = false;
    openRecipe("FRead.edit", "R01", [&](FRead* f) {
        {
            TypedFileDialog keys(picture);
            QTest::mouseClick(f->findChild<QWidget*>("FBInsertPicture"), Qt::LeftButton);
            typed = keys.typed();
            closedByEnter = keys.closedByEnter();
        }
        EXPECT_EQ(f->obrazek().size(), QSize(64, 48));
        f->hide();
    });
    EXPECT_TRUE(typed);
    EXPECT_TRUE(closedByEnter);
}
