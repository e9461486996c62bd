#pragma once

class RichDocument;
class StatusText;

// Appends to `kosik` (the main window's shopping basket, plain lines joined by CR LF) the
// ingredient lines of every recipe of VybraneID that KosikFrontaID does not list yet, and
// adds its ID to KosikFrontaID. With recalculation on, amounts become amounts per serving and
// heading lines are left out; a recipe marked not to be recalculated gets "@" before every
// line. Each recipe shows its progress on `stav` (when given), whose text is put back at the
// end. Every insertion reaches the basket's change notification. Empty IDs and IDs of no
// stored recipe add nothing.
void NakupniKosik(RichDocument& kosik, StatusText* stav = nullptr);
