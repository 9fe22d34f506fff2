#pragma once

#include <QString>

// Free SQL runs with every right over the embedded server, which checks none. What a
// script may not do is refused before any of it runs: change the server for every user
// of the store (settings of the whole server, plugins, its own tables, a shutdown), make
// files outside the store, end a connection, keep a transaction beyond the script, or
// run statement text made while it runs, which no check can see. Every token of every
// statement counts, also in the bodies of stored routines and triggers and in
// executable comments; quoted texts and names and ordinary comments do not.
namespace ScriptGuard {

// Throws TessaranError naming the first refused statement by number and first words.
void check(const QString &script);

} // namespace ScriptGuard
