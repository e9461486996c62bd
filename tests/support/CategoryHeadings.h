#pragma once

class QComboBox;

// Checks a category drop-down list: every heading ("==...") is shown but neither a click in
// the open list nor the arrow keys choose it. Returns the number of headings checked; the
// list ends with no choice.
int ExpectHeadingsCannotBeChosen(QComboBox* seznam);
