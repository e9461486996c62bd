#include "core/MainWindowServices.h"

namespace {
MainWindowServices*& registered()
{
    static MainWindowServices* main = nullptr;
    return main;
}
}

MainWindowServices* HlavniOkno()
{
    return registered();
}

void RegistraceSluzebHlavnihoOkna(MainWindowServices* main)
{
    registered() = main;
}
