#pragma once
#include <QIcon>
#include <QString>

// The pictures of the program by their keys ("Novy", "Hodnoceni2", "PictH5", ...): icons of the
// installed desktop theme, and a few drawn by the program itself (ratings, difficulty, categories).
QIcon Ikona(const QString& key);
// Sets the icon theme the program draws from when the desktop names none.
void NastaveniTematuIkon();
