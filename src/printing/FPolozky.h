#pragma once
#include <QDialog>
#include <QStringList>

class QListWidget;
class QuorixButton;

// The layout editor's item picker: the hidden items with a check box each; OK shows the
// checked ones again in PoleSestavy and inserts them into the editor's list.
class FPolozky : public QDialog {
    Q_OBJECT
public:
    static FPolozky* instance();
    static void unload();
    // Fills the list with `entries` (the first current) and shows the picker modally over the
    // editor, whose list `cil` receives the items taken.
    static void zobrazit(const QStringList& entries, QListWidget* cil, QWidget* owner);

    QListWidget* FSeznam() const { return m_seznam; }
    void OK();

protected:
    void showEvent(QShowEvent* e) override;

private:
    explicit FPolozky(QWidget* owner);
    void inicializace();

    QListWidget* m_seznam = nullptr;
    QListWidget* m_cil = nullptr;
    QuorixButton* m_close = nullptr;
    QuorixButton* m_ok = nullptr;
};
