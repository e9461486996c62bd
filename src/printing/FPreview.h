#pragma once
#include "printing/PreviewScale.h"
#include "toolkit/JedinyDialog.h"

#include <QDialog>
#include <QHash>
#include <array>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollBar;
class QToolBar;
class QuorixButton;
class StrankovaniDokumentu;

// The print preview: the print queue window's document cut into the printer's pages, one page
// at a time at five scales, with a page list, scroll bars and Alt keys. It also holds the
// print command (DocPrintProc), which lays the document out anew for the printer.
class FPreview : public JedinyDialog<FPreview> {
    Q_OBJECT
public:
    // Lays the current document out afresh (a loaded preview is unloaded first) and shows it
    // modally. TiskPoNahledu tells afterwards whether the user asked to print.
    static void zobrazit();
    // Prints the print queue window's document: the print dialog, then the pages chosen.
    // `pdf`: the file name the PDF printer offers when no printer is installed.
    static int DocPrintProc(const QString& pdf = QStringLiteral("Recepty.pdf"));

    int PocetStran() const { return m_pocet; }
    // The scale shown, 1 ("150%") to 5 ("25%").
    int IndexMeritka() const { return m_meritko; }
    // The page image of each scale (1 to 5), in pixels.
    QSize velikostObrazu(int meritko) const;
    QLabel* obraz(int meritko) const;
    QComboBox* cboPageNo() const { return m_pageNo; }
    QComboBox* cboScale() const { return m_scale; }
    QLineEdit* lblTotalPages() const { return m_total; }
    QWidget* PicZ() const { return m_viewport; }
    QScrollBar* HScroll1() const { return m_hScroll; }
    QScrollBar* VScroll1() const { return m_vScroll; }
    QAction* akce(const QString& key) const { return m_actions.value(key); }

    void PrvniStrana();
    void PosledniStrana();
    void PredchoziStrana();
    void DalsiStrana();
    void ZvetsitMeritko();
    void ZmensitMeritko();
    void TiskZNahledu();
    void KlavesoveZkratky(int kod, int shift);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class JedinyDialog<FPreview>;
    FPreview();
    ~FPreview() override;
    void build();
    void inicializace();
    void PrvniRozvrzeni();
    void zmenaStrany(int index);
    void zmenaMeritka(int index);
    bool VytvoritZvetseni(int meritko, int strana);
    void ZobrazitMeritko();
    void NastavitPosuvniky();
    void umistitObraz();

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<StrankovaniDokumentu> m_pages;
    std::array<QSize, kPocetMeritek> m_sizes{};
    std::array<QLabel*, kPocetMeritek> m_images{};
    int m_pocet = 1;
    int m_meritko = 2;
    QToolBar* m_toolbar = nullptr;
    QHash<QString, QAction*> m_actions;
    QComboBox* m_pageNo = nullptr;
    QLineEdit* m_total = nullptr;
    QComboBox* m_scale = nullptr;
    QuorixButton* m_close = nullptr;
    QWidget* m_viewport = nullptr;
    QScrollBar* m_hScroll = nullptr;
    QScrollBar* m_vScroll = nullptr;
};
