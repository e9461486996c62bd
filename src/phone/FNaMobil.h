#pragma once
#include "phone/PhoneServer.h"
#include "toolkit/JedinyDialog.h"

#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QTimer;

// "Na mobil": a QR code and the address of a page on the home network that shows what the
// user chose (a recipe, the shopping list, the meal menu). The page is served while the window is
// open, or with the tick until the program ends; an hour without a visit stops it.
class FNaMobil : public JedinyDialog<FNaMobil> {
    Q_OBJECT
public:
    // Deleted with the window that opened it, it ends as when closed.
    ~FNaMobil() override;
    // Shows the window for `zadani` (see ObsahZadani); a new showing starts a new server with a
    // new token.
    static void otevrit(const QString& zadani);
    // Stops serving and deletes the window (the program's end).
    static void unload();
    // Where the window takes this machine's addresses from (tests give 127.0.0.1), and the
    // server's limits and clock.
    static void setZdrojAdres(std::function<QStringList()> zdroj);
    static void setServerParametry(PhoneServer::Limity limity, PhoneServer::Hodiny hodiny,
                                   quint16 prvniPort = kPrvniPortNaMobil, quint16 posledniPort = kPosledniPortNaMobil);

    // The server now serving, or nullptr.
    static PhoneServer* server();

    QLabel* FQR() const { return m_qr; }
    QLabel* FAdresa() const { return m_adresa; }
    QLabel* FZarizeni() const { return m_zarizeni; }
    QLabel* FStav() const { return m_stav; }
    QCheckBox* FAzDoKonce() const { return m_azDoKonce; }
    // The address the QR code holds ("" when none).
    QString odkaz() const { return m_odkaz; }
    // One look at the server: the device count, the idle stop.
    void obnoveni();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    friend class JedinyDialog<FNaMobil>;
    FNaMobil();
    void spusteni(const QString& zadani);
    void zavreni();

    QLabel* m_qr = nullptr;
    QLabel* m_navod = nullptr;
    QLabel* m_adresa = nullptr;
    QLabel* m_zarizeni = nullptr;
    QLabel* m_stav = nullptr;
    QCheckBox* m_azDoKonce = nullptr;
    QTimer* m_timer = nullptr;
    QString m_odkaz;
};
