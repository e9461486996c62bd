// Dialogs and message boxes open centred over the window they belong to, at every showing.
#include "toolkit/ScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// A window that sizes itself to its contents in its own show event, as many of ours do.
class SelfSizing : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        setFixedSize(420, 260);
    }
};

::testing::AssertionResult CentredOver(const QWidget* dialog, const QWidget* owner)
{
    const QPoint d = dialog->geometry().center(), o = owner->geometry().center();
    if ((d - o).manhattanLength() <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "centre " << d.x() << "," << d.y() << " over " << o.x() << "," << o.y();
}

class ScreenFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner.setWindowTitle(QStringLiteral("Kuchařka"));
        owner.setGeometry(QRect(QPoint(60, 40), QSize(900, 620)));
        owner.show();
        owner.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    }
    QWidget owner;
};
}

TEST_F(ScreenFit, DialogsOpenCentredOverTheirOwner)
{
    struct Case {
        const char* name;
        std::function<QDialog*()> make;
    };
    const Case cases[] = {
        {"a dialog of its owner",
         [&] {
             auto* d = new QDialog(&owner);
             d->resize(300, 200);
             return d;
         }},
        {"sized in its own show event", [&] { return new SelfSizing(&owner); }},
        {"a message box",
         [&] { return new QMessageBox(QMessageBox::Information, "Tisk", "Dokument byl uložen.", QMessageBox::Ok, &owner); }},
        {"no parent: over the active window",
         [&] {
             auto* d = new QDialog;
             d->resize(280, 180);
             return d;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
        std::unique_ptr<QDialog> d(c.make());
        d->show();
        QApplication::processEvents();
        EXPECT_TRUE(CentredOver(d.get(), &owner));
        d->hide();
        // Shown again after the owner moved: over it again.
        owner.move(owner.pos() + QPoint(40, 30));
        owner.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
        d->show();
        QApplication::processEvents();
        EXPECT_TRUE(CentredOver(d.get(), &owner));
        d->hide();
    }
}

TEST_F(ScreenFit, AModalDialogIsCentredWhileItRuns)
{
    SelfSizing d(&owner);
    bool centred = false;
    QTimer::singleShot(0, &d, [&] {
        centred = CentredOver(&d, &owner);
        d.accept();
    });
    d.exec();
    EXPECT_TRUE(centred);
}

TEST_F(ScreenFit, AWindowTheProgramPlacedStaysAndEveryWindowStaysOnTheScreen)
{
    QDialog placed(&owner);
    placed.resize(200, 150);
    placed.move(5, 7);
    placed.show();
    QApplication::processEvents();
    EXPECT_EQ(placed.pos(), QPoint(5, 7));
    placed.hide();

    // An owner near the screen's edge: the dialog stays whole on the screen.
    const QRect screen = owner.screen()->availableGeometry();
    owner.setGeometry(QRect(screen.topLeft(), QSize(300, 200)));
    QDialog big(&owner);
    big.resize(600, 400);
    big.show();
    QApplication::processEvents();
    EXPECT_TRUE(screen.contains(big.geometry())) << big.geometry().x() << "," << big.geometry().y();
}
