#pragma once

// Plugs the toolkit's widgets into the interfaces of core that the logic calls: the message
// boxes and file dialogs (Dialogs), the progress windows (FProgress, FUpdateDatabase) and the
// printer query (ExistujeTiskarna). It also makes Czech the default locale of Qt's own dialogs,
// keeps every window within its screen (ScreenFit.h) and its focus marks visible (VisibleMarks.h),
// and names every control for a screen reader (Accessibility.h). The program does this first
// thing after it creates its QApplication, the tests in their environment.
void InstallToolkit();
