#include "toolkit/QtDialogs.h"

#include "core/Region.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QFontDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>
#include <utility>

namespace {
// The window a dialog belongs to: the caller's, else the active one. A window that deletes itself
// when it closes (the start-up splash, closing on its timer) would take the dialog along while the
// user reads it: the dialog belongs to the window that owns it instead.
QWidget* owner(QWidget* parent)
{
    if (parent)
        return parent;
    QWidget* window = QApplication::activeWindow();
    while (window && window->testAttribute(Qt::WA_DeleteOnClose))
        window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    return window;
}

// A dialog made on the heap and deleted when the call is over. Should its owner be deleted while
// the dialog shows, the dialog goes with it (and the call reads it as cancelled): one on the
// stack would be deleted twice.
template <class D>
class Guarded {
public:
    template <class... A>
    explicit Guarded(A&&... args) : m_dialog(new D(std::forward<A>(args)...))
    {
    }
    ~Guarded() { delete m_dialog.data(); }
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;
    D* operator->() const { return m_dialog.data(); }
    D* get() const { return m_dialog.data(); }
    // Shown modally; false when it was cancelled or went with its owner.
    bool accepted() { return m_dialog->exec() == QDialog::Accepted && m_dialog; }

private:
    QPointer<D> m_dialog;
};

// Room a window manager's title bar takes besides the title: the window's icon and its buttons.
constexpr int kTitleBarButtons = 140;
// The file dialog opens large enough for its four columns: name, size, type and date.
const QSize kFileDialogSize(960, 600);

// The width a title needs on a title bar (set in a bold face by most window managers).
int titleWidth(const QWidget* window, const QString& title)
{
    QFont f = window->font();
    f.setBold(true);
    return QFontMetrics(f).horizontalAdvance(title) + kTitleBarButtons;
}

// The sizes and dates of the file dialog written as the program writes them ("4,9 KiB",
// "17.12.2026 8:24"): Qt's file list takes the machine's locale for them, which may be English
// or give a two-digit year.
class FileDetails : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role == Qt::DisplayRole && files && (index.column() == 1 || index.column() == 3)) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == 3) {
                const QDateTime changed = files->lastModified(source);
                if (changed.isValid())
                    return Region::formatDate(changed.date()) + QLatin1Char(' ')
                           + changed.time().toString(QStringLiteral("H:mm"));
            } else if (!files->isDir(source)) {
                // Below a kibibyte in bytes, "676 B": the locale's unit word takes no plural ("676 bajty").
                const qint64 size = files->size(source);
                return size < 1024 ? QLocale().toString(size) + QStringLiteral(" B") : QLocale().formattedDataSize(size);
            }
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Qt's own file dialog with its details readable; a desktop's own dialog looks after itself.
void prepare(QFileDialog& dialog)
{
    if (!dialog.findChild<QTreeView*>(QStringLiteral("treeView")))
        return;
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setProxyModel(new FileDetails(&dialog));
    dialog.resize(kFileDialogSize);
    if (auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = tree->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

// The first chosen path, or "" when the dialog was cancelled.
QString run(Guarded<QFileDialog>& dialog)
{
    prepare(*dialog.get());
    if (!dialog.accepted())
        return QString();
    return dialog->selectedFiles().value(0);
}
}

bool QtDialogs::canShow() const
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

int QtDialogs::message(const QString& text, int style, const QString& caption, QWidget* parent)
{
    Guarded<QMessageBox> box(owner(parent));
    box->setWindowTitle(caption);
    box->setText(text);
    switch (style & 0x70) {
    case Msg::Critical:
        box->setIcon(QMessageBox::Critical);
        break;
    case Msg::Question:
        box->setIcon(QMessageBox::Question);
        break;
    case Msg::Exclamation:
        box->setIcon(QMessageBox::Warning);
        break;
    case Msg::Information:
        box->setIcon(QMessageBox::Information);
        break;
    default:
        box->setIcon(QMessageBox::NoIcon);
        break;
    }
    struct B {
        QMessageBox::StandardButton qt;
        int answer;
    };
    QList<B> buttons;
    switch (style & 7) {
    case Msg::OkCancel:
        buttons = {{QMessageBox::Ok, Msg::Ok}, {QMessageBox::Cancel, Msg::Cancel}};
        break;
    case Msg::AbortRetryIgnore:
        buttons = {{QMessageBox::Abort, Msg::Abort}, {QMessageBox::Retry, Msg::Retry}, {QMessageBox::Ignore, Msg::Ignore}};
        break;
    case Msg::YesNoCancel:
        buttons = {{QMessageBox::Yes, Msg::Yes}, {QMessageBox::No, Msg::No}, {QMessageBox::Cancel, Msg::Cancel}};
        break;
    case Msg::YesNo:
        buttons = {{QMessageBox::Yes, Msg::Yes}, {QMessageBox::No, Msg::No}};
        break;
    case Msg::RetryCancel:
        buttons = {{QMessageBox::Retry, Msg::Retry}, {QMessageBox::Cancel, Msg::Cancel}};
        break;
    default:
        buttons = {{QMessageBox::Ok, Msg::Ok}};
        break;
    }
    QMessageBox::StandardButtons all;
    for (const B& b : buttons)
        all |= b.qt;
    box->setStandardButtons(all);
    const int def = (style & Msg::DefaultButton3) ? 2 : (style & Msg::DefaultButton2) ? 1 : 0;
    if (def < buttons.size())
        box->setDefaultButton(buttons[def].qt);
    const B escape = buttons.size() > 1 ? buttons.last() : buttons.first();
    box->setEscapeButton(escape.qt);
    // A short message would make the box narrower than its title ("Čas vypršel!" under
    // "Kuchyňské minutky"): the window manager would cut the title off.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(titleWidth(box.get(), caption), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    const auto pressed = static_cast<QMessageBox::StandardButton>(box->exec());
    if (!box.get())
        return escape.answer; // went with its owner: as if closed
    for (const B& b : buttons)
        if (b.qt == pressed)
            return b.answer;
    return buttons.last().answer;
}

QString QtDialogs::openFile(const QString& title, const QString& filter, const QString& folder, QWidget* parent)
{
    Guarded<QFileDialog> dialog(owner(parent), title, folder, filter);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return run(dialog);
}

QString QtDialogs::saveFile(const QString& title, const QString& filter, const QString& folder, QWidget* parent)
{
    Guarded<QFileDialog> dialog(owner(parent), title, folder, filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    return run(dialog);
}

QString QtDialogs::chooseFolder(const QString& title, const QString& folder, QWidget* parent)
{
    Guarded<QFileDialog> dialog(owner(parent), title, folder);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    return run(dialog);
}

std::optional<QColor> QtDialogs::chooseColour(const QColor& initial, QWidget* parent, const QString& title)
{
    Guarded<QColorDialog> dialog(initial.isValid() ? initial : QColor(Qt::black), owner(parent));
    if (!title.isEmpty())
        dialog->setWindowTitle(title);
    if (!dialog.accepted() || !dialog->selectedColor().isValid())
        return std::nullopt;
    return dialog->selectedColor();
}

std::optional<QFont> QtDialogs::chooseFont(const QFont& initial, QWidget* parent)
{
    Guarded<QFontDialog> dialog(initial, owner(parent));
    if (!dialog.accepted())
        return std::nullopt;
    return dialog->selectedFont();
}
