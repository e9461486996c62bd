#pragma once

// Check boxes and focus marks that show under any colour scheme: the desktop's style draws the
// controls, a thin layer over it gives every check box an outline of at least 3:1 against the
// window and draws focus rectangles solid, in a colour that stands out 3:1 from what they are
// drawn on (the current cell of a table, the current item of a list included). Wraps the
// application's style once; again after a new style has been set.
void ZretelneZnacky();
