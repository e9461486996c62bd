#pragma once
#include "core/Online.h"
#include "online/NetPackageList.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class PrubehNet;
class SmtpMail;

// The steps of the internet recipe exchange up to the downloaded packages: the introduction, the
// silent sending of the user's own recipes, the package list and the downloads. Messages go
// through Dialogs; the texts the wizard's labels show come back in the results.

// The work folder TmpNetMVF in the program folder.
QString CestaTmpNetMVF();
// Creates TmpNetMVF when missing and deletes every file in it; errors are ignored.
void PripravaTmpNetMVF();
// The site's base address followed by /aktrecepty/recepty.dat.
QString AdresaSeznamuBalicku();
// The site's base address followed by /aktrecepty and the package's path.
QString AdresaBalicku(const BalicekNaWebu& balicek);

// The wizard refuses to start without a sender address and SMTP server: the text of its
// critical message (titled TitulekNet()).
QString TextChybejicihoNastaveniNet();
// The wizard's caption, the title of its messages.
QString TitulekNet();
// The introduction of step 0.
QString UvodniTextNet();

// Step 1: the user's own unsent recipes go to the maker without a message box. `cestaBalicku`
// is the package the export built of them; when there is no such recipe nothing is sent (the
// package, if any, is deleted). The outcome ("NO", "OK" or the failure text) is also left in
// VysledekExportMail().
struct OdeslaniNet {
    QString vysledek;
    QString text;        // what the step shows (FF1Info)
    bool uspech = false; // tick (true) or cross picture
};
OdeslaniNet OdeslaniVlastnichReceptuNet(SmtpMail& mail, const QString& cestaBalicku, const QDate& dnes);
// The step's text and picture for an outcome that the window got otherwise (a package that could
// not be built: TextChybyBaleni).
OdeslaniNet TextOdeslaniNet(const QString& vysledek);

// Step 2: downloads and reads the package list; the packages imported before are left out.
struct NacteniSeznamuNet {
    bool ok = false;
    QVector<BalicekNaWebu> balicky; // offered, in list order
    QString info;                   // the step's status label afterwards (FF2Info)
};
// `pripojeno` tells whether the computer is online.
NacteniSeznamuNet NacteniSeznamuReceptuNet(const std::function<bool()>& pripojeno = JePripojeno);

// Step 3: downloads the chosen packages into TmpNetMVF (emptied first), each with its size
// checked. A package whose download failed or whose size still differs is deleted: it is not
// imported and the next list offers it again.
struct StazeniNet {
    bool ok = false;       // false only when offline (nothing downloaded)
    QString info;          // the label text when offline (FF3Info)
    QStringList stazene;   // file names downloaded whole
    QStringList nestazene; // file names that failed
};
StazeniNet DownloadReceptuNet(const QVector<BalicekNaWebu>& vybrane, PrubehNet* prubeh = nullptr,
                              const std::function<bool()>& pripojeno = JePripojeno);
