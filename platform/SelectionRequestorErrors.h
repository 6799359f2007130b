#pragma once
// X errors a selection's reader causes. A client that asks for the clipboard
// (or the primary selection) and goes before the answer is written leaves the
// answer aimed at a window that no longer exists; one that names no property
// for the answer (as old clients may) has it written to property None. The
// server says so with an error, which Xlib's default handler answers by
// ending the process. Those errors are ignored; every other error goes to the
// handler installed before.

// Installs the handler on the open display connection; once is enough.
void IgnoreSelectionRequestorErrors();
