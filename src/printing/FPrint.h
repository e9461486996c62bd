#pragma once
#include "toolkit/JedinyDialog.h"

#include <QHash>

class FormatToolbar;
class QAction;
class QMenuBar;
class QTextDocument;
class QTextEdit;
class QuorixButton;
class RichDocument;

// The print queue window: an editable copy of the main window's print document with a format
// toolbar, a menu, clearing, the preview and printing. The copy is taken each time the window
// is shown (not when it becomes active again after its own preview or layout editor) and goes
// back into the print document when the window closes.
class FPrint : public JedinyDialog<FPrint> {
    Q_OBJECT
public:
    // Shows the window maximised and modal.
    static void zobrazit();
    // Unloads the window: the copy goes back first.
    static void unload();
    // How the window shows its preview and prints (FPreview, which reads this window: the
    // printing's window setup plugs it in, so that this window need not include it).
    static void setPreview(void (*show)(), int (*print)(const QString& pdf));

    // The editable copy, and the box that shows it.
    RichDocument* FText() const { return m_text; }
    QTextEdit* editor() const { return m_editor; }
    FormatToolbar* format() const { return m_format; }
    QAction* menuAction(const QString& key) const { return m_menu.value(key); }
    // True when this showing built the document itself; closing then empties it again.
    bool DocasnyDokument = false;

    // What showing the window does: the copy, and the document of the selected recipe when
    // the print document is empty.
    void Aktivace();
    // The toolbar's commands by their keys.
    void prikaz(const QString& key);
    void PismoDialog();
    void Nahled();
    void Tisk();
    void Vymazat();
    // The close button: the copy goes back, the window hides. Esc does the same.
    void Zavrit();
    void reject() override;
    // Another window's printout (the shopping list) put into the box to be printed; it never
    // goes back into the print document, which the next showing copies afresh.
    void vlozitCiziDokument(const QByteArray& rtf);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    friend class JedinyDialog<FPrint>;
    FPrint();
    ~FPrint() override;
    void build();
    void inicializace();
    void VytvoritMenuTisku();
    void zmenaVyberu();
    void zpetDoDokumentu();
    void doEditoru();
    void fontChosen(const QString& family);
    void sizeChosen(const QString& text);

    RichDocument* m_text = nullptr;
    QTextEdit* m_editor = nullptr;
    FormatToolbar* m_format = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QHash<QString, QAction*> m_menu;
    QuorixButton* m_vymazat = nullptr;
    QuorixButton* m_close = nullptr;
    QuorixButton* m_nahled = nullptr;
    QuorixButton* m_tisk = nullptr;
    bool m_cizi = false;
};

// The main window's print document (nullptr without a main window).
QTextDocument* DokumentTisku();
