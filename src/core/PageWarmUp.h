#pragma once

// The first search after the start reads every page of the recipe table, which the list at start
// does not touch. Once the main window shows, those pages are read into the main connection's
// cache in slices of a few milliseconds between events, so that neither the window nor a click
// waits for it; a search that comes first simply reads the rest itself.
namespace PageWarmUp {
// Starts reading, when the connection's page cache can hold the whole file.
void Start();
// Stops; also stops by itself when the main connection changes or closes.
void Stop();
bool IsRunning();
}
