#pragma once
#include "online/NetPackageList.h"

#include "toolkit/RamPruvodce.h"

#include <QVector>

#include <array>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QuorixButton;

// Recipes from the internet: a wizard that first sends the user's own new recipes to the maker,
// then offers the recipe packages published on the program's web site that were not imported
// yet, downloads the chosen ones and stores their recipes. Shown modally; closing unloads it, so
// every opening starts at the introduction.
class FImportInternet : public JedenPruvodce<FImportInternet> {
    Q_OBJECT
public:
    // Shows the wizard modally and unloads it afterwards.
    static void otevrit();
    // Tests replace the online test (nullptr: the system's).
    static void setOnlineTest(std::function<bool()> online);

    // Shows step 0-3 and runs its work.
    void ZobrazeniKrokuNet(int krok);
    // Next and Back, as their buttons run them.
    void Dalsi() override;
    void Zpet() override;

    // The packages offered in step 2, entry i belonging to item i of FF2Recepty.
    const QVector<BalicekNaWebu>& SeznamBalicku() const { return m_balicky; }

    QLabel* FNadpis() const { return m_nadpis; }
    QPlainTextEdit* FTUvodInfo() const { return m_uvod; }
    QLabel* FF1Info() const { return m_ff1Info; }
    QLabel* FF1Pict() const { return m_ff1Pict; }
    QListWidget* FF2Recepty() const { return m_recepty; }
    QLabel* FF2Info() const { return m_ff2Info; }
    QLabel* FEndInfo() const { return m_endInfo; }
    QLabel* FPict() const { return m_pict; }
    QuorixButton* FBZpet() const { return m_zpet; }
    QuorixButton* FBDalsi() const { return m_dalsi; }
    QuorixButton* FBClose() const { return m_close; }
    // The frame of a step: FF0-FF4.
    QFrame* ramec(int i) const { return m_ramce[i]; }
    // Which picture FF1Pict and FPict show: "Fajfka", "Krizek" or "".
    QString obrazekOdeslani() const;
    QString obrazekKonce() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    class Prubeh;

    friend class JedinyDialog<FImportInternet, RamPruvodce>;
    FImportInternet();
    void build();
    QFrame* buildIntro();
    QFrame* buildSending();
    QFrame* buildList();
    QFrame* buildDownload();
    QFrame* buildEnd();
    void initialise();
    void aktivace();
    void nastavObrazek(QLabel* label, bool uspech);
    void setButtons(bool dalsi, bool zpet, bool close);

    void odeslaniReceptu();
    void NacteniSeznamuReceptuNet();
    void stazeniAUlozeni();
    void oznacitVse(bool oznacit);

    std::array<QFrame*, 5> m_ramce{}; // FF0-FF4
    QPlainTextEdit* m_uvod = nullptr; // FTUvodInfo
    QLabel* m_ff1Info = nullptr;
    QLabel* m_ff1Pict = nullptr;
    QListWidget* m_recepty = nullptr;   // FF2Recepty
    QPushButton* m_oznacVse = nullptr;  // FF2BOznacVse
    QPushButton* m_odznacVse = nullptr; // FF2BOdznacVse
    QLabel* m_ff2Info = nullptr;
    QFrame* m_ff2Ramec = nullptr; // FFF2Progres
    QProgressBar* m_ff2Progres = nullptr;
    QLabel* m_ff3Infos = nullptr;
    QLabel* m_ff3Info2 = nullptr;
    QLabel* m_ff3Info = nullptr;
    QProgressBar* m_ff3Progres2 = nullptr;
    QProgressBar* m_ff3Progres = nullptr;
    QLabel* m_endInfo = nullptr;
    QLabel* m_pict = nullptr;
    QVector<BalicekNaWebu> m_balicky;
    bool m_zaneprazdneno = false;
};
