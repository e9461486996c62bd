#pragma once
#include <QString>

// What a PDF file holds, read back with poppler's tools (Debian poppler-utils).

// The text of pages `first` to `last` (0: from the start, to the end), in reading order.
QString PdfText(const QString& path, int first = 0, int last = 0);
// The number of pages; -1 when the file is no PDF.
int PdfPages(const QString& path);
// The text with its line breaks and runs of blanks made single blanks, for comparing.
QString Collapsed(const QString& text);
