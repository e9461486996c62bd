#pragma once
// The program's real file dialog answered from the keyboard: a user types a path into its name
// box and presses Enter. The tests' pre-answered dialogs never reach Qt's dialog, so a window
// that misbehaves while that dialog goes away is only seen this way.
#include <QString>

#include <memory>

class TypedFileDialog {
public:
    // From here on file dialogs are Qt's own; the next one shown gets `path` typed, key by key
    // into its window, and Enter.
    explicit TypedFileDialog(const QString& path);
    // Pre-answered dialogs again; a dialog still open is cancelled.
    ~TypedFileDialog();
    TypedFileDialog(const TypedFileDialog&) = delete;
    TypedFileDialog& operator=(const TypedFileDialog&) = delete;

    // The dialog showed and got the keys.
    bool typed() const;
    // The Enter closed it.
    bool closedByEnter() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};
