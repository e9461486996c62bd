/*
 * Runs the registration functions of the subsystems' setup headers one after another, the main
 * window's first. A subsystem added to the program needs both its header and its call here for its
 * windows to be registered.
 */
#include "app/AllWindows.h"

#include "capture/CaptureWindowSetup.h"
#include "exchange/ExchangeWindowSetup.h"
#include "mainwindow/MainWindowSetup.h"
#include "menuplanner/MenuWindowSetup.h"
#include "online/OnlineWindowSetup.h"
#include "phone/PhoneWindowSetup.h"
#include "printing/PrintingWindowSetup.h"
#include "recipes/RecipeWindowSetup.h"
#include "recipes/SearchWindowSetup.h"
#include "settings/SettingsWindowSetup.h"

void RegisterAllWindows()
{
    RegistraceHlavnihoOknaProgramu();
    RegistraceOknaReceptu();
    RegistraceOkenHledani();
    RegistraceOkenNastaveni();
    RegistraceOkenVymeny();
    RegistraceOknaMenu();
    RegistraceOkenOnline();
    RegistraceOknaZachyceni();
    RegistraceOkenTisku();
    RegistraceOknaNaMobil();
}
