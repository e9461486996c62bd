#pragma once
#include "toolkit/JednoOkno.h"

#include <QHash>
#include <QPixmap>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QuorixButton;

// The E-number lookup: while the user types the number, a picture shows the additive's category
// and a text names it, warns for every category but the harmless one and adds the description.
// Its close button only hides it; the last number and result stay for the next showing.
class FEcka : public JednoOkno<FEcka> {
    Q_OBJECT
public:
    QLineEdit* FTEcko() const { return m_ecko; }
    QLabel* Obr() const { return m_obr; }
    QPlainTextEdit* FInfo() const { return m_info; }
    // The key of the picture shown ("o0" .. "o4"), "" for none.
    QString obrazek() const { return m_obrazek; }

private:
    friend class JednoOkno<FEcka>;
    explicit FEcka(QWidget* parent);
    static QWidget* rodic() { return vlastnikHlavnihoOkna(); }
    void build();
    void initialise();
    void activate() override;
    void eckoChanged();

    QLineEdit* m_ecko = nullptr;
    QLabel* m_obr = nullptr;
    QPlainTextEdit* m_info = nullptr;
    // The image list: one picture per category, keyed "o0" .. "o4".
    QHash<QString, QPixmap> m_obrazky;
    QString m_obrazek;
};
