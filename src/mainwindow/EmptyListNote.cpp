/*
 * Shows a label over the grid's viewport while the model has no rows. The model's reset, insert
 * and remove signals lead to update, which chooses the text and shows or hides the label, while an
 * event filter on the viewport leads to place when its size changes.
 */
#include "mainwindow/EmptyListNote.h"

#include "core/Language.h"
#include "core/RecipeRecords.h"

#include "mainwindow/NavigationNodes.h"
#include "mainwindow/RecipeGridModel.h"
#include "toolkit/MenuAccelerators.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>

EmptyListNote::EmptyListNote(QAbstractItemView* view, RecipeGridModel* model)
    : QObject(view), m_viewport(view->viewport()), m_model(model), m_label(new QLabel(view->viewport()))
{
    m_label->setObjectName(QStringLiteral("FPrazdnySeznam"));
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_label->setWordWrap(true);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setForegroundRole(QPalette::PlaceholderText);
    QFont f = m_label->font();
    f.setPointSizeF(f.pointSizeF() * 1.15);
    m_label->setFont(f);
    m_label->hide();
    // The label is in no layout, so the viewport's resize events are the only sign that it must be
    // fitted again.
    view->viewport()->installEventFilter(this);
    connect(model, &QAbstractItemModel::modelReset, this, &EmptyListNote::update);
    connect(model, &QAbstractItemModel::rowsInserted, this, &EmptyListNote::update);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &EmptyListNote::update);
    update();
}

// Watches without consuming: the event goes on to the viewport in every case.
bool EmptyListNote::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewport && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

void EmptyListNote::update()
{
    if (!m_label)
        return;
    const bool empty = m_model->rows() == 0;
    if (empty) {
        // Looked up each time: the language may have changed since the last list. An empty
        // collection is no search that failed: it says how the first recipe comes in.
        m_label->setText(KucharkaPrazdna() ? TextLokalizace(QStringLiteral("PS001"))
                                                 .arg(BezAkceleratoru(TextLokalizace(QStringLiteral("M1000"))),
                                                      BezAkceleratoru(TextLokalizace(QStringLiteral("M1300"))))
                                           : TextPrazdnehoSeznamu());
        place();
    }
    m_label->setVisible(empty);
}

void EmptyListNote::place()
{
    if (!m_viewport || !m_label)
        return;
    const QRect area = m_viewport->rect();
    const int margin = 24;
    // A viewport of 400 by 300 gives a label of 352 by 252, as the margin is taken from both
    // sides.
    m_label->setGeometry(area.adjusted(margin, margin, -margin, -margin));
}
