#pragma once
#include "toolkit/JedinyDialog.h"

class FormatToolbar;
class QListWidget;
class QTextEdit;
class QToolButton;
class QuorixButton;
class RichDocument;

// The print layout editor: which recipe items print, in which order and format. It edits the
// in-memory layout PoleSestavy and writes table Sestava only when the user saves.
class FEditorSestav : public JedinyDialog<FEditorSestav> {
    Q_OBJECT
public:
    static void zobrazit();
    static void unload();

    QListWidget* FSeznam() const { return m_seznam; }
    RichDocument* FText() const { return m_text; }
    FormatToolbar* format() const { return m_format; }
    // The row of PoleSestavy the sample shows.
    int AktualI = 0;

    // Makes entry `row` current and shows its item in the sample.
    void vyberPolozky(int row);
    void prikaz(const QString& key);
    void Nahoru();
    void Dolu();
    void Odstranit();
    void Pridat();
    // Writes the layout; false (the table as it was) when a statement failed.
    bool Ulozit();
    void Zavrit();
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class JedinyDialog<FEditorSestav>;
    FEditorSestav();
    ~FEditorSestav() override;
    void build();
    void inicializace();
    void zmenaVyberu();
    void ulozit(int column, const QString& value);
    void fontChosen(const QString& family);
    void sizeChosen(const QString& text);
    void PismoDialog();

    RichDocument* m_text = nullptr;
    QTextEdit* m_sample = nullptr;
    FormatToolbar* m_format = nullptr;
    QListWidget* m_seznam = nullptr;
    QToolButton* m_nahoru = nullptr;
    QToolButton* m_dolu = nullptr;
    QToolButton* m_odstranit = nullptr;
    QToolButton* m_pridat = nullptr;
    QuorixButton* m_close = nullptr;
    QuorixButton* m_ulozit = nullptr;
    bool m_noSel = false;
    // The layout as stored (rows and list order), to ask on closing only after a change.
    QString stav() const;
    QString m_ulozenyStav;
};
