// Qt's own dialogs as the program shows them: in Czech whatever the machine's locale, the file
// dialog with its four columns readable, message boxes wide enough for their titles.
#include "core/Database.h"
#include "core/Region.h"
#include "toolkit/QtDialogs.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Runs `steps` on the modal dialog of type T once it shows (until they return true), then closes
// it; gives up after ten seconds.
template <typename T>
void whenShown(std::function<bool(T*)> steps)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, steps, started] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (started->elapsed() > 10000)
                timer->deleteLater();
            return;
        }
        if (steps(dialog) || started->elapsed() > 10000) {
            timer->deleteLater();
            dialog->reject();
        }
    });
    timer->start();
}
}

TEST(QtDialogs, MessageBoxIsWideEnoughForItsTitle)
{
    struct Case {
        const char* title;
        const char* text;
    };
    // The kitchen timer's alarm and other short messages under long titles.
    const Case cases[] = {{"Kuchyňské minutky", "Čas vypršel!"},
                          {"Chyba programu", "Chyba."},
                          {"Import receptů z internetu – balíčky", "Hotovo."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        int width = 0;
        QFont titleFont;
        whenShown<QMessageBox>([&](QMessageBox* box) {
            width = box->width();
            titleFont = box->font();
            return true;
        });
        QtDialogs().message(QString::fromUtf8(c.text), Msg::Information, QString::fromUtf8(c.title), nullptr);
        ASSERT_GT(width, 0);
        // A title bar sets its title in bold beside the window's icon and three buttons.
        titleFont.setBold(true);
        EXPECT_GE(width, QFontMetrics(titleFont).horizontalAdvance(QString::fromUtf8(c.title)) + 100);
    }
}

TEST(QtDialogs, FileDialogShowsNameSizeTypeAndDateInCzech)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(Qt::darkYellow);
    ASSERT_TRUE(photo.save(dir.filePath("obed.jpg"), "JPG"));
    {
        // A larger picture: a PNG of noise does not compress.
        QImage noise(48, 48, QImage::Format_RGB32);
        quint32 x = 12345;
        for (int y = 0; y < noise.height(); ++y)
            for (int c = 0; c < noise.width(); ++c)
                noise.setPixel(c, y, (x = x * 1103515245u + 12345u) >> 8);
        ASSERT_TRUE(noise.save(dir.filePath("vecere.png"), "PNG"));
    }
    for (const char* name : {"obed.jpg", "vecere.png"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 12, 17), QTime(8, 24)), QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("recepty"));
    const qint64 small = QFileInfo(dir.filePath("obed.jpg")).size();
    const qint64 large = QFileInfo(dir.filePath("vecere.png")).size();
    ASSERT_LT(small, 1024);
    ASSERT_GT(large, 1024);

    QMap<QString, QStringList> rows;
    QStringList headings;
    QStringList unreadable;
    QString lookIn;
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!tree || !tree->isVisible())
            return false;
        const QModelIndex root = tree->rootIndex();
        if (tree->model()->rowCount(root) < 2)
            return false; // the folder is read in the background
        QApplication::processEvents();
        QHeaderView* header = tree->header();
        const QFontMetrics fm(tree->font());
        // A cell's text keeps a margin at each side; the name has its icon besides.
        const int margins = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
        for (int column = 0; column < 4; ++column)
            headings << tree->model()->headerData(column, Qt::Horizontal).toString();
        for (int r = 0; r < tree->model()->rowCount(root); ++r) {
            const QModelIndex name = tree->model()->index(r, 0, root);
            QStringList& texts = rows[name.data().toString()];
            for (int column = 0; column < 4; ++column) {
                const QString text = name.siblingAtColumn(column).data().toString();
                texts << text;
                // The whole text within its column, and the column within the list.
                const int needed = fm.horizontalAdvance(text) + margins + (column == 0 ? tree->iconSize().width() + 4 : 0);
                const int right = header->sectionViewportPosition(column) + header->sectionSize(column);
                if (header->isSectionHidden(column) || needed > header->sectionSize(column)
                    || right > tree->viewport()->width())
                    unreadable << QString("%1 (%2 of %3 pixels, right edge %4 of %5)")
                                      .arg(text)
                                      .arg(needed)
                                      .arg(header->sectionSize(column))
                                      .arg(right)
                                      .arg(tree->viewport()->width());
            }
        }
        if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel")))
            lookIn = label->text();
        return true;
    });
    QtDialogs().openFile("Vyberte obrázek k receptu", "Obrázky (*.jpg *.png)", dir.path(), nullptr);

    // The date as the program writes dates, with its four-digit year; a size below a kibibyte in
    // bytes.
    EXPECT_EQ(rows.value("obed.jpg"),
              QStringList({"obed.jpg", QString::number(small) + " B", "obrázek JPEG", "17.12.2026 8:24"}));
    EXPECT_EQ(rows.value("vecere.png"),
              QStringList({"vecere.png", QLocale().formattedDataSize(large), "obrázek PNG", "17.12.2026 8:24"}));
    EXPECT_TRUE(rows.value("vecere.png").value(1).endsWith(" KiB"));
    EXPECT_EQ(rows.value("recepty").value(2), "Složka");
    EXPECT_TRUE(unreadable.isEmpty()) << unreadable.join(" | ").toStdString();
    // The dialog's own words in Czech too.
    EXPECT_EQ(headings, QStringList({"Název", "Velikost", "Typ", "Datum změny"}));
    EXPECT_EQ(lookIn, "Hledat v:");
}

TEST(QtDialogs, CzechIsTheDefaultLocaleAndTheProgramsOwnTextsStay)
{
    EXPECT_EQ(QLocale().language(), QLocale::Czech);
    // The program writes its numbers and dates itself: the default locale changes none of them.
    struct Case {
        const char* what;
        std::function<QString()> text;
        QString expected;
    };
    const Case cases[] = {
        {"a number in a text", [] { return Region::formatNumber(1234.5); }, "1234,5"},
        {"a date in a text", [] { return Region::formatDate(QDate(2026, 12, 17)); }, "17.12.2026"},
        {"a number quoted for SQL", [] { return HodnotaSQL(QVariant(1.5)); }, "'1,5'"},
        {"a whole number", [] { return QString::number(16760767); }, "16760767"},
    };
    const QLocale czech = QLocale();
    for (const QLocale& other : {QLocale::c(), czech}) {
        QLocale::setDefault(other);
        for (const Case& c : cases)
            EXPECT_EQ(c.text(), c.expected) << c.what << " under " << other.name().toStdString();
    }
    QLocale::setDefault(czech);
}
