#pragma once
// The mail and update windows opened from a real main window, over a database with known
// recipes, with the maker's mailbox and the web site pointed at test values and a fixed date.
#include "OnlineTestSupport.h"

#include "support/ModalSteps.h"

#include <QByteArray>
#include <QDate>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>

class FMain;

// The entries of a zip archive (a package's mark "MV" is read as "PK"), read with Python's
// zipfile: name and bytes.
QMap<QString, QByteArray> ZipEntries(const QByteArray& archive);

class OnlineWindowFixture : public OnlineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a main-window menu command (it must be enabled) with `steps` on the modal window
    // `objectName` it shows; false when the window never showed.
    bool runMenu(const QString& key, const QString& objectName, std::function<void(QWidget*)> steps);
    void pointWebAt(const QString& base);
    // The messages shown so far, as "title|style|text".
    QStringList shown() const;

    static const QDate kToday;
    // Recipes R1 (own, with picture R1.jpg), R2 (own, its picture file missing), R3 (own, sent
    // already), R4 (from the internet); the picture's bytes.
    QByteArray m_picture;
    FMain* w = nullptr;
};
