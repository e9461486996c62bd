#pragma once
#include "settings/KonverzeKategorii.h"
#include "settings/SettingsValues.h"

#include "toolkit/JednoOkno.h"

#include <array>

class DorvuBrowseFolder;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QuorixButton;

// The settings dialog: ten pages chosen in the list on its left. Every showing reads the
// settings anew; Save checks three inputs, writes everything back in its fixed order, has the
// core reload the settings and pushes the colours into the main window; Close writes nothing.
// The values and the checks live in SettingsValues; this window only moves them between the
// controls and HodnotyNastaveni.
class SyncSettingsPage;

// The pages: the ten of the settings and the sync's.
inline constexpr int kPocetStranek = 11;
inline constexpr int kStrankaSynchronizace = 10;

class FSetings : public JednoOkno<FSetings> {
    Q_OBJECT
public:
    // The colour page: applies the chosen mode to the swatches, recolours the preview from the
    // swatches, and pushes the saved colours into the main window.
    void ZmenaZaskrt();
    void ObcerstveniObrazku();
    void RefresParametru();
    // The category conversion page: the drop-down list, loading the grid from table Konverze,
    // and writing the chosen categories back.
    void NaplneniKategoriiKonverze();
    void NacteniKonverze();
    void UlozeniKonverze();

    // Shows the window modally at page `n` (0-9); the page list's order is fixed, the mail
    // page is kStrankaPosta.
    static void otevritNa(int n);
    static constexpr int kStrankaPosta = 8;
    // Shows page `n` (0-9) as a click on its entry does.
    void zobrazitStranku(int n);
    int stranka() const;
    // Save: false when a check stopped it.
    bool ulozit();
    // The test mail of the mail page.
    void zkusebniPosta();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class JednoOkno<FSetings>;
    explicit FSetings(QWidget* parent);
    static QWidget* rodic() { return vlastnikHlavnihoOkna(); }
    int m_uvodniStranka = 0; // the page the next showing starts at
    void build();
    QWidget* buildLanguagePage();
    QWidget* buildColourPage();
    QWidget* buildWebPage();
    QWidget* buildGeneralPage();
    QWidget* buildEditingPage();
    QWidget* buildImportPage();
    QWidget* buildConversionPage();
    QWidget* buildTaggedTextPage();
    QWidget* buildMailPage();
    QWidget* buildPrintingPage();
    void initialise();
    void activate() override;
    bool zavritEscapem() override;
    // The values the controls show, to tell whether anything changed since the showing.
    QString stavFormulare() const;
    QString m_stavPriZobrazeni;

    // Between the controls and the values.
    void naplneniOvladacu();
    void cteniOvladacu();
    void pravidloPorci();
    void pravidloPrihlaseni();
    void volbaCestyTGX();

    // Colour page.
    void naplneniVzorku();
    void volbaBarvy(int vzorek);
    void vychoziBarvy();

    // Conversion page.
    void zmenaRadku();
    void posunMrizky(int top);
    void volbaKategorie(int index);
    void umisteniSeznamu();
    void dalsiRadek();
    void naRadek(int row); // edits `row`, scrolled into view
    int posledniRadek() const;

    HodnotyNastaveni m_hodnoty;
    HodnotyNastaveni m_nactene; // as read when shown, to tell what waits for a restart
    KonverzeKategorii m_konverze;

    QListWidget* m_seznam = nullptr;
    SyncSettingsPage* m_sync = nullptr;
    QLabel* m_nadpis = nullptr;
    QStackedWidget* m_stranky = nullptr;
    QuorixButton* m_ulozit = nullptr;

    // page 0
    QListWidget* m_lokal = nullptr;
    // page 1
    QCheckBox* m_velkeIkony = nullptr;
    QRadioButton* m_system = nullptr;
    QRadioButton* m_user = nullptr;
    std::array<QLabel*, 8> m_popiskyBarev{};
    std::array<QFrame*, 8> m_vzorky{};
    std::array<QuorixButton*, 8> m_vybery{};
    QuorixButton* m_vychoziBarvy = nullptr;
    // page 2
    std::array<QLineEdit*, 17> m_webNazvy{};
    std::array<QLineEdit*, 17> m_webOdkazy{};
    // page 3
    QCheckBox* m_zobrPruvodce = nullptr;
    QCheckBox* m_vsechnyRecepty = nullptr;
    QCheckBox* m_automAktualizace = nullptr;
    QCheckBox* m_prepocetPorci = nullptr;
    QCheckBox* m_zobrPomocnika = nullptr;
    QCheckBox* m_prepocitavatPostup = nullptr;
    QLineEdit* m_zakazaneSuroviny = nullptr;
    QCheckBox* m_hledaniBezDiakritiky = nullptr;
    QLineEdit* m_vychoziPocetPorci = nullptr;
    QLineEdit* m_novyRecept = nullptr;
    DorvuBrowseFolder* m_adresarZalohy = nullptr;
    // page 4
    QCheckBox* m_editUprava = nullptr;
    QCheckBox* m_editZlomky = nullptr;
    QCheckBox* m_editMala = nullptr;
    QCheckBox* m_editDuplicitni = nullptr;
    QCheckBox* m_automatVyzkouseno = nullptr;
    // page 5
    QCheckBox* m_importUprava = nullptr;
    QCheckBox* m_importZlomky = nullptr;
    QCheckBox* m_importMala = nullptr;
    QCheckBox* m_importDuplicitni = nullptr;
    // page 6
    QTableWidget* m_mrizka = nullptr;
    QComboBox* m_kategorie = nullptr;
    int m_seznamRow = -1;      // the row the drop-down list edits
    int m_poslTopRow = -1;     // the top visible row at the last scroll, -1 before the first
    bool m_posunKodem = false; // the grid scrolls to show the edited row, not by the user
    // page 7
    QLineEdit* m_cestaTGX = nullptr;
    QuorixButton* m_otevrit = nullptr;
    DorvuBrowseFolder* m_obrazkyTGX = nullptr;
    QLineEdit* m_obrazkyPPC = nullptr;
    // page 8
    QLineEdit* m_email = nullptr;
    QLineEdit* m_smtp = nullptr;
    QLineEdit* m_port = nullptr;
    QCheckBox* m_prihlaseni = nullptr;
    QLineEdit* m_jmeno = nullptr;
    QLineEdit* m_heslo = nullptr;
    QuorixButton* m_test = nullptr;
    // page 9
    QCheckBox* m_tiskEcek = nullptr;
    QuorixButton* m_sestava = nullptr;

    bool m_loading = false;
};
