/*
 * Declares the dialog that takes lines from a shared basket document and lets the user build a
 * printable list from them. Callers open and discard it through the static zobrazit() and
 * unload(). The two public flags span one opening: sestaveni() sets them and zavreni() clears
 * them.
 */
#pragma once
#include "toolkit/JedinyDialog.h"

#include <QString>

class QLineEdit;
class QListWidget;
class QuorixButton;
class QToolButton;
class RichDocument;

// The shopping list window: the basket's lines, scaled to the servings and merged, on the left;
// the shopping list the user moves, orders, edits and prints on the right.
class FShopping : public JedinyDialog<FShopping> {
    Q_OBJECT
public:
    static void zobrazit();
    static void unload();

    QListWidget* FSeznam1() const { return m_seznam1; }
    QListWidget* FSeznam2() const { return m_seznam2; }
    QLineEdit* FEditText() const { return m_edit; }
    // The printout as last composed.
    RichDocument* FText() const { return m_text; }
    // True when the basket was empty at opening; closing then empties it again.
    bool NoKosik = false;
    // True once the lists are filled for this opening; while it is set, another showing keeps the
    // user's lines.
    bool ZadanoPocetPorci = false;

    void Pridat();
    void PridatVse();
    void Odebrat();
    void OdebratVse();
    void Nahoru();
    void Dolu();
    void OkEditText();
    void InsertText();
    void Vymazat();
    void Tisk();
    void Zavrit();
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class JedinyDialog<FShopping>;
    FShopping();
    ~FShopping() override;
    void build();
    void inicializace();
    void sestaveni();
    void pravidloKliku();
    void pravidloKliku2();
    void zavreni();

    QListWidget* m_seznam1 = nullptr;
    QListWidget* m_seznam2 = nullptr;
    QLineEdit* m_edit = nullptr;
    QWidget* m_panel = nullptr;
    QToolButton* m_pridat = nullptr;
    QToolButton* m_pridatVse = nullptr;
    QToolButton* m_odebrat = nullptr;
    QToolButton* m_odebratVse = nullptr;
    QToolButton* m_nahoru = nullptr;
    QToolButton* m_dolu = nullptr;
    QToolButton* m_okEdit = nullptr;
    QToolButton* m_insert = nullptr;
    QuorixButton* m_vymazat = nullptr;
    QuorixButton* m_close = nullptr;
    QuorixButton* m_tisk = nullptr;
    RichDocument* m_text = nullptr;
    // Status field 4 as it was when the window was shown, put back after the merge has reported
    // its progress there.
    QString m_stav;
};
