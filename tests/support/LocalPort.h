#pragma once
// Ports on 127.0.0.1 for the test servers.

// A port on 127.0.0.1 where nothing listens right now. Another process may take it before the
// caller binds it: servers started on it retry with another one.
int FreeLocalPort();

// Whether something on 127.0.0.1 takes a connection on `port`.
bool AcceptsLocal(int port);
