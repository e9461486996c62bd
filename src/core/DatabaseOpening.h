#pragma once

// Opening the collection: the flow above core/Database that installs a delivered database,
// checks that data.dnk is one of ours and brings a file of an earlier build up to date before
// the main connection takes it.

// Creates Pictures, installs a delivered Data/data.dnk, opens data.dnk. Sets ChybaDatabaze on failure.
void OtevreniDatabaze();
