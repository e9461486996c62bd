#pragma once
#include <QObject>

class RichDocument;
class StatusPanels;

// The main window's two hidden documents that the others fill: the print document and the
// shopping basket. Undo is off (nobody edits them by hand here). The builders that append to
// them run under the registry names "TiskReceptu" and "NakupniKosik" while this object lives,
// with their progress in status panel 4.
class SharedDocuments : public QObject {
    Q_OBJECT
public:
    SharedDocuments(StatusPanels* status, QObject* parent);
    ~SharedDocuments() override;

    RichDocument* print() const { return m_print; }
    RichDocument* basket() const { return m_basket; }

signals:
    // A document's text or format changed (`basket`: which one).
    void changed(bool basket);

private:
    RichDocument* m_print;
    RichDocument* m_basket;
};
