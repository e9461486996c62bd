#pragma once
// Steps run on a modal window once it shows, for tests that open windows through the window
// registry (whose modal loop would otherwise wait for a user).
#include <QString>

#include <functional>
#include <memory>

class QWidget;

struct ModalOutcome {
    bool ran = false;      // the window showed and the steps ran
    bool leftOpen = false; // the steps left the window open (it was hidden for them)
};

// Runs `steps` once the modal window named `objectName` is shown and active, then hides it if the
// steps left it open, so that the caller's modal loop ends. Gives up after 10 s.
std::shared_ptr<ModalOutcome> WhenModalShown(const QString& objectName, std::function<void(QWidget*)> steps);

// Types text into a widget character by character (Czech letters included).
void TypeText(QWidget* target, const QString& text);
