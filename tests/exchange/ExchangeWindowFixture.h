#pragma once
#include "ExchangeSupport.h"

#include "exchange/FImport.h"
#include "mainwindow/FMain.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QRadioButton;
class QTableWidget;
class PanelKonverzeImportu;

// The import wizard and the exports over a real main window on the offscreen platform, with
// the exchange subsystem's registrations, over a database with a few recipes.
class ExchangeWindowFixture : public ExchangeFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the wizard and shows it (without a modal loop), as the main window's menu entry
    // does with the type `typ` ("" for the entry that lets the user choose).
    void open(const QString& typ = QString());
    template <class T>
    T* c(const char* name) const
    {
        T* control = f ? f->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // Clicks a control with the mouse; it must be visible and enabled.
    void click(const char* name);
    void next() { click("FBDalsi"); }
    void back() { click("FBZpet"); }
    // The step shown, and whether its frame is the one on display.
    int step() const { return f->krok(); }
    bool frameShown(int krok) const;
    // Step 1: chooses `file` in the file dialog.
    void chooseFile(const QString& file);
    // Step 3: gives the columns their fields ("" leaves a column as it is).
    void assign(const QStringList& fields);
    // The header captions of the assignment grid.
    QStringList headers() const;
    PanelKonverzeImportu* categories() const;
    // Step 5: picks `item` in the list over row `row` of the conversion grid.
    void pickCategory(int row, const QString& item);
    // Picks `item` in a drop-down list as the user does.
    static void pick(QComboBox* list, const QString& item);
    QString resultText() const;
    // A text file in Windows-1250, CR LF already in `text` as it should be.
    QString writeText(const QString& name, const QString& text);

    FMain* w = nullptr;
    FImport* f = nullptr;
};
