#include "support/MenuKeys.h"

#include "toolkit/MenuAccelerators.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>

namespace {
QStringList check(const QString& where, const QList<QAction*>& actions)
{
    QStringList problems;
    QHash<QChar, QString> taken;
    for (const QAction* a : actions) {
        if (a->isSeparator())
            continue;
        const QString shown = BezAkceleratoru(a->text());
        const QChar key = AkceleratorTextu(a->text()).toUpper();
        if (key.isNull())
            problems << where + ": '" + shown + "' has no accelerator";
        else if (taken.contains(key))
            problems << where + ": '" + taken.value(key) + "' and '" + shown + "' share Alt+" + key;
        else
            taken.insert(key, shown);
        if (a->menu())
            problems << ChybyAkceleratoru(a->menu());
    }
    return problems;
}
}

QStringList ChybyAkceleratoru(const QMenu* menu)
{
    return check(BezAkceleratoru(menu->title()) + " (" + menu->objectName() + ")", menu->actions());
}

QStringList ChybyAkceleratoru(const QMenuBar* bar)
{
    return check(bar->objectName(), bar->actions());
}
