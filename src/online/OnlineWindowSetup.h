#pragma once

// Plugs the mail windows, the update window and the internet exchange into the window registry:
// the error and idea report, the program update, sending own recipes to the maker, sending
// recipes by e-mail and recipes from the internet; plugs the exchange package and RTF exports in
// as the send-recipes window's attachment.
void RegistraceOkenOnline();
