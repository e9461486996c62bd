#pragma once

// Registers the printing windows by name (the print queue window, the preview, the shopping list,
// the layout editor and its item picker) with their unloads, and plugs in the print dialog.
void RegistraceOkenTisku();
