#pragma once
// The mail and update windows opened from a real main window, over a database with known
// recipes, with the maker's mailbox and the web site pointed at test values and a fixed date.
#include "OnlineTestSupport.h"

#include "support/ModalSteps.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

class FMain;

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
    FMain* w = nullptr;
};
