#pragma once

// Plugs the mail windows and the update window into the window registry: the error and idea
// report, the program update, sending own recipes to the maker and sending recipes by e-mail;
// plugs the exchange package and RTF exports in as the send-recipes window's attachment.
void RegistraceOkenOnline();
