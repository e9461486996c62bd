#pragma once
// Shared pieces of the mail tests: a program folder with the core started, a recorder of the
// mail component's events, and a mail filled for the test server.
#include "online/SmtpMail.h"
#include "support/ProgramFolderFixture.h"
#include "support/SmtpServer.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

class OnlineFixture : public ProgramFolderFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // Points the mail settings (slots 16-18, 27-30) at `server` with its login.
    void SetMailSettings(const SmtpServer& server, bool login = true,
                         const QString& password = QStringLiteral("Tajne-Heslo-42"));
};

// Every event of one mail in order: "status:<text>", "progress:<n>", "success", "failed:<text>".
struct Events {
    explicit Events(SmtpMail& mail);
    QStringList log;
    int outcomes() const;
    QList<int> progress() const;
    // Exactly one outcome, a failure beginning with `sentence`, which never shows `password`.
    void expectFailure(const QString& sentence, const QString& password) const;
};

// A ready mail from jana@kucharka.example to `to` on `server`, logging in as kuchar.
void Fill(SmtpMail& mail, const SmtpServer& server, const QString& to);
// The same to eva@example.org on 127.0.0.1:`port` with `password`.
void Fill(SmtpMail& mail, int port, const QString& password);

bool WriteBytes(const QString& path, const QByteArray& bytes);
QByteArray ReadBytes(const QString& path);
// Line ends as LF, for comparing texts that travelled with CR LF.
QString Lf(const QString& text);
