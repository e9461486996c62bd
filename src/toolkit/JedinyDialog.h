#pragma once
// The one instance of a window T: built on first use (never while the program closes, unless T
// declares `static constexpr bool kBuiltWhileClosing = true;` because its callers use it
// unchecked), and for a modal window shown modally and unloaded after a showing that its title
// bar's close box ended (its closeEvent sets m_uvolnit). T befriends JedinyDialog<T, Base> for
// its constructor, and defines its own static unload() when unloading needs more than deleting
// the window.
#include "core/Startup.h"

#include <QDialog>
#include <QPointer>

template <class T, class Base = QDialog>
class JedinyDialog : public Base {
public:
    // The window, created on first use (nullptr while the program closes).
    static T* instance()
    {
        if (!ukazatel() && (builtWhileClosing() || !UkonceniProgramu()))
            ukazatel() = new T;
        return ukazatel();
    }
    static bool exists() { return !ukazatel().isNull(); }
    // Unloads the window: the next use builds it afresh.
    static void unload() { delete ukazatel().data(); }

protected:
    using Base::Base;
    // Shows `w` modally; afterwards unloads it when its close box was used, or `vzdy`.
    static void spustit(T* w, bool vzdy = false)
    {
        w->m_uvolnit = false;
        w->exec();
        if (exists() && (vzdy || ukazatel()->m_uvolnit))
            T::unload();
    }
    static QPointer<T>& ukazatel()
    {
        static QPointer<T> w;
        return w;
    }

    // The title bar's close box was used: the window unloads once its showing ends.
    bool m_uvolnit = false;

private:
    static constexpr bool builtWhileClosing()
    {
        if constexpr (requires { T::kBuiltWhileClosing; })
            return T::kBuiltWhileClosing;
        else
            return false;
    }
};
