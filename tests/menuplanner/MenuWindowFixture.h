#pragma once
#include "MenuFixture.h"

#include "mainwindow/FMain.h"
#include "menuplanner/FMenu.h"

#include <QString>
#include <QStringList>
#include <functional>

class CheckList;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QuorixButton;

// The planner's window over the known recipes, with a real main window on the offscreen
// platform and the planner's and the recipe window's registrations.
class MenuWindowFixture : public MenuDataFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the planner and shows it (without a modal loop), as its activation does.
    void open();
    template <class T>
    T* c(const char* name) const
    {
        T* control = m ? m->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QLineEdit* box(const char* name) const;
    CheckList* list(const char* name) const;
    QCheckBox* check(const char* name) const;
    QRadioButton* option(const char* name) const;
    QComboBox* combo(const char* name) const;
    QuorixButton* button(const char* name) const;
    // Gives a control the focus as the Tab key does.
    void focus(QWidget* widget);
    // Empties a text box and types `text` into it, character by character.
    void retype(QLineEdit* box, const QString& text);
    // Clicks a button with the mouse.
    void click(const char* name);
    // Runs `body` once the modal window `name` is shown, then closes it.
    static void whileModal(const QString& name, std::function<void(QWidget*)> body);
    // The names listed in a course's drop-down list.
    QStringList entries(const char* name) const;

    FMain* w = nullptr;
    FMenu* m = nullptr;
};
