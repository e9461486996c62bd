#pragma once
#include <QDialog>
#include <QHash>
#include <QPixmap>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QuorixButton;

// The E-number lookup: while the user types the number, a picture shows the additive's category
// and a text names it, warns for every category but the harmless one and adds the description.
// Its close button only hides it; the last number and result stay for the next showing.
class FEcka : public QDialog {
    Q_OBJECT
public:
    static FEcka* instance();
    static bool exists();
    static void destroy();
    // Shows the window modally.
    static void otevrit();

    QLineEdit* FTEcko() const { return m_ecko; }
    QLabel* Obr() const { return m_obr; }
    QPlainTextEdit* FInfo() const { return m_info; }
    QuorixButton* FBClose() const { return m_close; }
    // The key of the picture shown ("o0" .. "o4"), "" for none.
    QString obrazek() const { return m_obrazek; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit FEcka(QWidget* parent = nullptr);
    void build();
    void initialise();
    void activate();
    void eckoChanged();

    QLineEdit* m_ecko = nullptr;
    QLabel* m_obr = nullptr;
    QPlainTextEdit* m_info = nullptr;
    QuorixButton* m_close = nullptr;
    QuorixButton* m_help = nullptr;
    // The image list: one picture per category, keyed "o0" .. "o4".
    QHash<QString, QPixmap> m_obrazky;
    QString m_obrazek;
    bool m_unload = false;
};
