#pragma once
#include "core/MainWindowServices.h"

class QString;
class QTableView;

// What the main window's own pieces (its commands, the assistant panel) call on it beyond what
// every window may (MainWindowServices). FMain implements it, so that the pieces it builds need
// not include it.
class MainWindowCommands : public MainWindowServices {
public:
    virtual QTableView* gridView() const = 0;
    virtual void OznacitRadek(int row) = 0;
    virtual void OdznacitRadek(int row) = 0;
    virtual void OznacitVse() = 0;
    virtual void OdznacitVse() = 0;
    virtual void InvertovatOznaceni() = 0;
    virtual void OtevreniReceptu() = 0;
    virtual void OpravaReceptu() = 0;
    virtual void NovyRecept() = 0;
    virtual void ImportRTF() = 0;
    virtual void ImportTXT() = 0;
    virtual void ImportHTML() = 0;
    virtual void ZobrazeniShowRecept() = 0;
    virtual void NajitRecept() = 0;
    // Selects tree node `index` and runs its click.
    virtual void KlikUzlu(int index) = 0;
    // Carries out the command of a menu, context-menu or toolbar key; false when the key has none.
    virtual bool runMenuCommand(const QString& key) = 0;
};
