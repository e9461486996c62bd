#pragma once
#include "support/ProgramFolderFixture.h"
#include "support/QtPrinters.h"

#include "mainwindow/FMain.h"

#include <QSet>
#include <QString>
#include <QStringList>

// One recipe of the test database; empty texts are stored as NULL.
struct Zaznam {
    QString id;
    QString nazev;
    int kategorie = 1;
    QString cas = QStringLiteral("20"); // "" for NULL
    int narocnost = 1;
    int hodnoceni = 0;
    QString autor;
    int puvod = 0;
    QString suroviny;
    QString postup;
    QString poznamka;
    QString vyzkouseno = QStringLiteral("0"); // "" for NULL
    QString datum;                            // day number, "" for NULL
    QString pocetOsob = QStringLiteral("4");  // "" for NULL
    bool neprepocitavat = false;
};

void VlozitRecepty(const QList<Zaznam>& recipes);

// A started core over a database with known recipes (no window yet).
class SearchDataFixture : public ProgramFolderFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // The IDs that a condition selects, straight from the database.
    QSet<QString> found(const QString& condition) const;
    static int today();
};

// The same with a real main window on the offscreen platform and the windows of this
// subsystem registered.
class SearchWindowFixture : public SearchDataFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    void openMainWindow();
    QSet<QString> listedSet() const;
    // The tree node with this caption key ("01908": the last search).
    int nodeOf(const QString& captionKey) const;
    FMain* w = nullptr;
};

// Sends text to a widget character by character (QTest::keyClicks stops at non-ASCII).
void NapsatText(QWidget* widget, const QString& text);
