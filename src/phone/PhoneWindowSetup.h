#pragma once

// Registers the window "FNaMobil" (argument: what to show, see phone/PhonePages.h ObsahZadani) and
// its unload with the window registry.
void RegistraceOknaNaMobil();
