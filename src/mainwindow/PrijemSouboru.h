#pragma once
#include <QObject>
#include <QStringList>

class QMimeData;
class QWidget;

// Files dropped onto the main window go to the import wizard, one after the other (each
// opens the wizard on it, which finds the file's type). Only local files are taken.
class PrijemSouboru : public QObject {
public:
    // Takes the drops of `okno` (its children that take no drop of their own pass them up).
    explicit PrijemSouboru(QWidget* okno);

    // The local files of a drag ("" none).
    static QStringList souboryPretazeni(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
