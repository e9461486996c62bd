#pragma once
// What the program's small dialogs share: one global instance, built on first use and deleted
// when it is unloaded; a modal showing after which a title-bar close unloads it; the set-up on
// every showing by the program; the close button that only hides; the help picture with F1.
#include <QDialog>
#include <QPointer>

#include <initializer_list>

class QuorixButton;

// The help picture of a window for `page`; F1 anywhere in the window opens the page too.
QuorixButton* NapovedaOkna(QWidget* window, const QString& page);

// Asks, as the recipe window does, whether `window` may close without saving its changes; No
// is the default answer. True when it may.
bool ZavritBezUlozeni(QWidget* window, const QString& title);

class OknoNastroje : public QDialog {
public:
    QuorixButton* FBClose() const { return m_close; }
    // The title-bar close box was used, or the window asked to go: its opener unloads it.
    bool unloadRequested() const { return m_unload; }

protected:
    // A fixed-size dialog with a title, a system menu and a close box.
    explicit OknoNastroje(QWidget* parent);

    // Runs on every showing by the program (not when the system merely restores the window).
    virtual void activate() = 0;
    // Stores what outlives the window; runs just before it is deleted.
    virtual void ulozeniPredUvolnenim() { }
    // Whether Esc may hide the window now (a window with unsaved changes asks first).
    virtual bool zavritEscapem() { return true; }

    // Enter belongs to the focused control, never to the dialog as a whole.
    void setEnterOvladacum(bool on) { m_enterOvladacum = on; }
    // The edged close button with its small picture; a click only hides the window.
    QuorixButton* tlacitkoZavrit();
    // While the close button still shows its design caption, the window has not been set up
    // (it was created while the program was closing).
    bool nenastaveno() const;
    // Ends the modal showing; its opener then unloads the window.
    void pozadatOUvolneni();
    // The main window's owner widget, the parent of the windows that stay above it.
    static QWidget* vlastnikHlavnihoOkna();

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    template <class T>
    friend class JednoOkno;
    QuorixButton* m_close = nullptr;
    bool m_unload = false;
    bool m_enterOvladacum = false;
};

// The one instance of window T. T befriends JednoOkno<T> so that its constructor, taking the
// parent, is reached from here; a static rodic() in T names another parent than none.
template <class T>
class JednoOkno : public OknoNastroje {
public:
    static T* instance()
    {
        if (!ukazatel())
            ukazatel() = new T(T::rodic());
        return ukazatel();
    }
    static bool exists() { return !ukazatel().isNull(); }
    // Unloads the window (storing what outlives it); the next use builds it anew.
    static void destroy()
    {
        if (T* w = ukazatel())
            w->ulozeniPredUvolnenim();
        delete ukazatel().data();
        ukazatel() = nullptr;
    }
    // Shows the window modally and unloads it afterwards when it asked to be.
    static void otevrit() { spustit(instance()); }

protected:
    using OknoNastroje::OknoNastroje;
    static QWidget* rodic() { return nullptr; }
    static void spustit(T* w)
    {
        w->m_unload = false;
        w->exec();
        if (exists() && ukazatel()->m_unload)
            destroy();
    }

private:
    static QPointer<T>& ukazatel()
    {
        static QPointer<T> w;
        return w;
    }
};

class QFrame;
class QHBoxLayout;

// The sunken rule above a window's buttons.
QFrame* VodorovnaCara(QWidget* parent);
// The row of a window's buttons: the help picture on the left, the buttons on the right.
QHBoxLayout* RadekTlacitek(QWidget* help, std::initializer_list<QWidget*> buttons);
