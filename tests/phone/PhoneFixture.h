#pragma once
#include "phone/PhoneServer.h"
#include "support/ProgramFolderFixture.h"

#include <QHash>
#include <QStringList>
#include <memory>

// A program folder with two recipes (the first with a large photo and a table of amounts), the
// servings recalculation on, and a server for the phone pages on 127.0.0.1.
class PhoneFixture : public ProgramFolderFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // Serves `soubory`; the address of the first page.
    QString serve(const QHash<QString, SouborNaMobil>& soubory);
    // The ingredient lines the full-screen view shows for `porce` servings (empty lines left out).
    static QStringList desktopLines(const QString& id, int porce);
    // The shopping list of the tests, with two groups.
    static QStringList shoppingLines();

    std::unique_ptr<PhoneServer> m_server;
};

// A first free port for the phone servers of a test, and the last one to try.
quint16 TestPortFrom();
quint16 TestPortTo(quint16 from);
// The decoded text of the QR code in `png`, by Debian's zbarimg; "" when none was found.
QString DecodeQr(const QByteArray& png);
