#pragma once
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// Message box styles and answers, numbered as the program's texts describe them
// (buttons + icon + default button), so callers read like the behaviour they implement.
namespace Msg {
enum Style : int {
    OkOnly = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
};
enum Answer : int { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
}

// The boxes and dialogs on screen. The toolkit provides them (toolkit/QtDialogs.h) and plugs
// them in at start-up; without them every message is answered with its default button and
// every file dialog is cancelled, as in test mode.
class DialogWindows {
public:
    virtual ~DialogWindows() = default;
    // False where nothing can be shown (a program without a QApplication).
    virtual bool canShow() const = 0;
    // `caption` is never empty here.
    virtual int message(const QString& text, int style, const QString& caption, QWidget* parent) = 0;
    virtual QString openFile(const QString& title, const QString& filter, const QString& folder, QWidget* parent) = 0;
    // The callers ask about replacing a file themselves.
    virtual QString saveFile(const QString& title, const QString& filter, const QString& folder, QWidget* parent) = 0;
    virtual QString chooseFolder(const QString& title, const QString& folder, QWidget* parent) = 0;
    // Nothing when cancelled.
    virtual std::optional<QColor> chooseColour(const QColor& initial, QWidget* parent, const QString& title) = 0;
    virtual std::optional<QFont> chooseFont(const QFont& initial, QWidget* parent) = 0;
};

// Every message box, file dialog and URL opening of the program goes through here,
// so that tests can answer them in advance and read what was shown.
class Dialogs {
public:
    struct Shown {
        QString text;
        QString title;
        int style = 0;
    };
    struct FileDialog {
        QString title;
        QString filter;
        bool save = false;
    };

    // Shows a message box; `title` empty means the program's name.
    static int message(const QString& text, int style = Msg::OkOnly, const QString& title = QString(),
                       QWidget* parent = nullptr);
    // The program's common unexpected-error box ("Chyba programu").
    static void unexpectedError(const QString& description);

    // Open and save dialogs: the chosen path, or an empty text when cancelled or failed.
    static QString openFile(const QString& title, const QString& filter, const QString& folder = QString(),
                            QWidget* parent = nullptr);
    static QString saveFile(const QString& title, const QString& filter, const QString& folder = QString(),
                            QWidget* parent = nullptr);
    static QString chooseFolder(const QString& title, const QString& folder = QString(), QWidget* parent = nullptr);
    // The colour and font dialogs: the chosen value, nothing when cancelled. The font carries
    // its family, size, weight, italic, underline and strike-out.
    static std::optional<QColor> chooseColour(const QColor& initial, QWidget* parent = nullptr,
                                              const QString& title = QString());
    static std::optional<QFont> chooseFont(const QFont& initial, QWidget* parent = nullptr);
    // Opens a web or mail address in the desktop's handler; when none starts, says so (with the
    // address) and gives false.
    static bool openUrl(const QString& url);

    // Plugs in the windows that show the boxes and dialogs (nullptr: none).
    static void setWindows(DialogWindows* windows);

    // Test hooks. In test mode nothing is ever shown on screen: messages are recorded and answered
    // from the queue, or with their default button when the queue is empty.
    static void setTestMode(bool on);
    static bool testMode();
    static void setNextAnswer(int answer);
    static void setNextFileName(const QString& path); // "" answers as a cancel
    // Answers of the colour and font dialogs; nothing (or an invalid colour) answers as a cancel,
    // which is also what an unanswered dialog does in test mode.
    static void setNextColour(const std::optional<QColor>& colour);
    static void setNextFont(const std::optional<QFont>& font);
    static QList<Shown> messages();
    static QList<FileDialog> fileDialogs(); // the open and save dialogs asked for
    static QStringList openedUrls();
    // Whether the desktop's handler starts in test mode (true until clear()).
    static void setUrlsOpen(bool open);
    static void clear();
};

// The system error of the call that failed last (SystemError), for the "( code )" part of the
// common error message; 0 when that failure had none.
int LastSystemError();
