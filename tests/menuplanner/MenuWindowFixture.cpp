/*
 * Starts each planner test from emptied queues, a fresh restriction store and a newly created main
 * window, and drives the planner through real focus, key and mouse events. SetUp() leaves the
 * planner uncreated: a test either calls open() or opens it through the window registry and sets m
 * itself. The control getters search below m, so they fail the test while it is null. A modal
 * window blocks its caller, so whileModal() has to be called before the window is opened.
 */
#include "MenuWindowFixture.h"

#include "core/Dialogs.h"
#include "core/PickedRecipes.h"
#include "core/WindowRegistry.h"
#include "menuplanner/MenuRestrictions.h"
#include "menuplanner/MenuWindowSetup.h"
#include "recipes/FRead.h"
#include "recipes/RecipeWindowSetup.h"
#include "toolkit/CheckList.h"
#include "toolkit/QuorixButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

void MenuWindowFixture::SetUp()
{
    MenuDataFixture::SetUp();
    // Registrations of an earlier test are dropped before the two windows are registered anew.
    Okna::zapomenout();
    RegistraceOknaMenu();
    RegistraceOknaReceptu();
    VybraneID().clear();
    TiskFrontaID().clear();
    KosikFrontaID().clear();
    Dialogs::clear();
    // The store lives as long as the program; each test starts it afresh.
    OmezeniMenu() = UlozisteOmezeni();
    FMain::destroy();
    w = FMain::instance();
    w->show();
    QApplication::processEvents();
}

void MenuWindowFixture::TearDown()
{
    // The planner and the recipe window go before the main window. Both pointers are then cleared,
    // so a late c() call reports a failure instead of searching a deleted window.
    FMenu::unload();
    FRead::destroy();
    FMain::destroy();
    w = nullptr;
    m = nullptr;
    Okna::zapomenout();
    MenuDataFixture::TearDown();
}

void MenuWindowFixture::open()
{
    m = FMenu::instance();
    // A failed assertion leaves just this method; the calling test runs on.
    ASSERT_NE(m, nullptr);
    m->show();
    m->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    QApplication::processEvents();
}

QLineEdit* MenuWindowFixture::box(const char* name) const
{
    return c<QLineEdit>(name);
}

CheckList* MenuWindowFixture::list(const char* name) const
{
    return c<CheckList>(name);
}

QCheckBox* MenuWindowFixture::check(const char* name) const
{
    return c<QCheckBox>(name);
}

QRadioButton* MenuWindowFixture::option(const char* name) const
{
    return c<QRadioButton>(name);
}

QComboBox* MenuWindowFixture::combo(const char* name) const
{
    return c<QComboBox>(name);
}

QuorixButton* MenuWindowFixture::button(const char* name) const
{
    return c<QuorixButton>(name);
}

void MenuWindowFixture::focus(QWidget* widget)
{
    widget->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

void MenuWindowFixture::retype(QLineEdit* b, const QString& text)
{
    focus(b);
    b->selectAll();
    QTest::keyClick(b, Qt::Key_Delete);
    // The events carry key code 0 and the character as their text, so letters with diacritics need
    // no key of their own.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(b, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(b, &release);
    }
}

void MenuWindowFixture::click(const char* name)
{
    QWidget* control = c<QWidget>(name);
    // The null check comes first because c() reports a missing control but still returns null.
    ASSERT_TRUE(control && control->isVisible() && control->isEnabled()) << name;
    QTest::mouseClick(control, Qt::LeftButton);
    QApplication::processEvents();
}

void MenuWindowFixture::whileModal(const QString& name, std::function<void(QWidget*)> body)
{
    // The timer fires once an event loop runs, which is the loop of the modal window opened
    // afterwards. Name and body are held by value because this method has returned by then.
    QTimer::singleShot(0, [name, body = std::move(body)] {
        auto shown = [&name] {
            QWidget* modal = QApplication::activeModalWidget();
            return modal && modal->objectName() == name ? modal : nullptr;
        };
        QWidget* modal = shown();
        // Waits at most 100 × 20 ms, about two seconds, for the window to appear.
        for (int i = 0; i < 100 && !modal; ++i) {
            QTest::qWait(20);
            modal = shown();
        }
        EXPECT_NE(modal, nullptr) << name.toStdString();
        if (!modal)
            return;
        EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
        body(modal);
        // Without this the modal loop would go on and the test would hang. A body that has already
        // closed the window is left alone.
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
            dialog->done(QDialog::Rejected);
    });
}

QStringList MenuWindowFixture::entries(const char* name) const
{
    QStringList out;
    if (QComboBox* cb = combo(name))
        for (int i = 0; i < cb->count(); ++i)
            out << cb->itemText(i);
    return out;
}
