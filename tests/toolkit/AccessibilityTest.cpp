// What a screen reader hears of the shared widgets: the picture button as a button with its
// name, description, state and access key; the drop-down list by its label, not its value; and
// fields named by the labels beside or above them once their window shows.
#include "toolkit/QuorixButton.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {
QAccessibleInterface* of(QWidget* w)
{
    return QAccessible::queryAccessibleInterface(w);
}

QString name(QWidget* w)
{
    return of(w)->text(QAccessible::Name);
}
}

TEST(Accessibility, PictureButtonIsAButtonWithItsCaptionStateAndAccessKey)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* save = new QuorixButton(QStringLiteral("&Uložit"), &window);
    save->setToolTip(QStringLiteral("Uloží recept a zavře okno"));
    auto* picture = new QuorixButton(QString(), &window);
    picture->setToolTip(QStringLiteral("Odebrat obrázek z receptu"));
    auto* heart = new QuorixButton(QStringLiteral("♥"), &window);
    heart->setToolTip(QStringLiteral("Oblíbený recept"));
    heart->setCheckable(true);
    for (QWidget* w : {static_cast<QWidget*>(save), static_cast<QWidget*>(picture), static_cast<QWidget*>(heart)})
        layout->addWidget(w);
    window.show();

    QAccessibleInterface* a = of(save);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Uložit"));
    EXPECT_EQ(a->text(QAccessible::Description), QStringLiteral("Uloží recept a zavře okno"));
    EXPECT_EQ(a->text(QAccessible::Accelerator), QStringLiteral("Alt+U"));
    ASSERT_TRUE(a->actionInterface());
    EXPECT_TRUE(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    EXPECT_EQ(a->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
              QStringList{QStringLiteral("Alt+U")});
    QSignalSpy clicks(save, &QAbstractButton::clicked);
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.count(), 1);
    save->setEnabled(false);
    EXPECT_TRUE(a->state().disabled);
    EXPECT_FALSE(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    // Only a picture, or only a sign: the tooltip is the name, and says nothing more.
    EXPECT_EQ(name(picture), QStringLiteral("Odebrat obrázek z receptu"));
    EXPECT_EQ(of(picture)->text(QAccessible::Description), QString());
    EXPECT_EQ(name(heart), QStringLiteral("Oblíbený recept"));
    EXPECT_TRUE(of(heart)->state().checkable);
    EXPECT_FALSE(of(heart)->state().checked);
    heart->setChecked(true);
    EXPECT_TRUE(of(heart)->state().checked);
}

TEST(Accessibility, FieldsAreCalledByTheirLabels)
{
    QWidget window;
    auto* grid = new QGridLayout(&window);
    // "Kategorie:" beside a drop-down list, which keeps its current text as its value.
    auto* category = new QComboBox(&window);
    category->addItems({QStringLiteral("Polévky"), QStringLiteral("Moučníky")});
    grid->addWidget(new QLabel(QStringLiteral("Kategorie:"), &window), 0, 0);
    grid->addWidget(category, 0, 1);
    // A range row: "Doba přípravy:" with "od [ ] do [ ]".
    auto* range = new QWidget(&window);
    auto* row = new QHBoxLayout(range);
    auto* from = new QLineEdit(range);
    auto* to = new QLineEdit(range);
    row->addWidget(new QLabel(QStringLiteral("od"), range));
    row->addWidget(from);
    row->addWidget(new QLabel(QStringLiteral("do"), range));
    row->addWidget(to);
    grid->addWidget(new QLabel(QStringLiteral("Doba přípravy:"), &window), 1, 0);
    grid->addWidget(range, 1, 1);
    // A label over a list; a check box without a caption beside its label.
    auto* column = new QVBoxLayout;
    auto* list = new QListWidget(&window);
    column->addWidget(new QLabel(QStringLiteral("Nákupní seznam"), &window));
    column->addWidget(list);
    grid->addLayout(column, 2, 0, 1, 2);
    auto* tried = new QCheckBox(&window);
    grid->addWidget(new QLabel(QStringLiteral("Vyzkoušeno:"), &window), 3, 0);
    grid->addWidget(tried, 3, 1);
    // A tool button with only a picture, and a field the window named itself.
    auto* up = new QToolButton(&window);
    up->setToolTip(QStringLiteral("Posunout nahoru"));
    grid->addWidget(up, 4, 0);
    auto* own = new QLineEdit(&window);
    own->setAccessibleName(QStringLiteral("Text řádku"));
    grid->addWidget(new QLabel(QStringLiteral("Cokoli:"), &window), 5, 0);
    grid->addWidget(own, 5, 1);
    window.show();
    QApplication::processEvents();

    EXPECT_EQ(of(category)->role(), QAccessible::ComboBox);
    EXPECT_EQ(name(category), QStringLiteral("Kategorie:"));
    EXPECT_EQ(of(category)->text(QAccessible::Value), QStringLiteral("Polévky"));
    EXPECT_EQ(name(from), QStringLiteral("Doba přípravy od"));
    EXPECT_EQ(name(to), QStringLiteral("Doba přípravy do"));
    EXPECT_EQ(name(list), QStringLiteral("Nákupní seznam"));
    EXPECT_EQ(name(tried), QStringLiteral("Vyzkoušeno:"));
    EXPECT_EQ(name(up), QStringLiteral("Posunout nahoru"));
    EXPECT_EQ(name(own), QStringLiteral("Text řádku"));
}
