#pragma once

// Plugs the toolkit's widgets into the interfaces of core that the logic calls: the message
// boxes and file dialogs (Dialogs), the progress windows (FProgress, FUpdateDatabase) and the
// printer query (ExistujeTiskarna). The program does this first thing at start-up, the tests
// in their environment.
void InstallToolkit();
