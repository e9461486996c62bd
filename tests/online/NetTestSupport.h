#pragma once
// Packages and package lists for the internet exchange tests, built with the exchange writer,
// and a program folder whose web site is a local HTTP server.
#include "OnlineTestSupport.h"
#include "support/HttpServer.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// A language text by its key.
QString T(const char* key);
// The bytes of a small JPEG picture: its start and end marks around `n` bytes `vypln`.
QByteArray ObrazekJpeg(int n, char vypln);
// The import's saving options (settings 7 to 10) all off, so that recipes are stored as they come.
void VypnoutVolbyUlozeni();

// A recipe record of a data file: the 16 values in file order.
QStringList ZaznamBalicku(const QString& id, const QString& nazev, const QString& kategorie = QStringLiteral("2"));

// A package as the program writes it (marked "MV"): a data file `<nazev>.mvd` with `zaznamy`
// (the first carries the version mark `verze`, none when it is -1) and the pictures.
QByteArray BalicekMVF(const QString& nazev, const QList<QStringList>& zaznamy, const QMap<QString, QByteArray>& obrazky = {},
                      int verze = 1);

// One line of recepty.dat (CR LF) for a package of `bajty`.
QByteArray RadekSeznamu(const QString& popisek, const QByteArray& bajty, const QString& soubor);
// The list text in Windows-1250, "[END]" closing it.
QByteArray TextSeznamu(const QList<QByteArray>& radky);

// The rows of a query on the main connection, columns joined by "|" (NULL as "NULL").
QStringList RadkyDotazu(const QString& sql);

class NetFixture : public OnlineFixture {
protected:
    void SetUp() override;
    // Puts a package under aktrecepty/ on the server.
    void publish(const QString& soubor, const QByteArray& bajty);
    void publishList(const QList<QByteArray>& radky);
    // The rows of a query, columns joined by "|".
    QStringList rows(const QString& sql) const;

    HttpServer m_server;
    const QDate m_dnes{2004, 3, 5};
};

// Always online: the test machine may have no default route.
inline bool Pripojeno()
{
    return true;
}
inline bool Odpojeno()
{
    return false;
}
