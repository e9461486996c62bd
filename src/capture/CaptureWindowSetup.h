#pragma once

// Registers the recipe capture window "FWeb" (argument "MODE|address") with the window registry.
void RegistraceOknaZachyceni();
