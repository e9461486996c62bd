#pragma once
#include <cstddef>

// The database engine's page buffers come from one reserved region that the kernel may back with
// huge pages: the first read of a large collection (the list at start-up, the first search) then
// costs a small part of the page faults that one small allocation per page costs. Every other
// allocation of the engine stays with the C library.
namespace PageMemory {
// Called before the engine's first use (the first connection); later calls do nothing. False when
// the engine runs on its own allocator (it was already in use, or no region could be reserved).
bool Install();
bool Installed();
// Page buffers handed out and not yet returned; the buffers the region holds in all.
size_t BuffersInUse();
size_t BufferCapacity();
}
