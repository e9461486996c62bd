#include "support/MenuKeys.h"

#include "toolkit/MenuAccelerators.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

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

QStringList NeotevreneAltem(QMenuBar* bar, QWidget* from)
{
    QStringList closed;
    for (QAction* title : bar->actions()) {
        const QChar letter = AkceleratorTextu(title->text()).toUpper();
        from->setFocus(Qt::OtherFocusReason);
        if (!letter.isNull())
            QTest::keyClick(from, Qt::Key(letter.unicode()), Qt::AltModifier);
        if (!title->menu() || !title->menu()->isVisible() || QApplication::activePopupWidget() != title->menu())
            closed << BezAkceleratoru(title->text());
        // Esc closes the menu; a second Esc leaves the bar.
        if (title->menu() && title->menu()->isVisible())
            QTest::keyClick(title->menu(), Qt::Key_Escape);
        if (QApplication::focusWidget() == bar)
            QTest::keyClick(bar, Qt::Key_Escape);
        QWidget* window = from->window();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            closed << QStringLiteral("(the window did not come back)");
    }
    return closed;
}
