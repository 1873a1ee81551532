#pragma once

#include <QString>

// The text that --help writes: usage, every option, the connection entries,
// what goes to each stream, the exit codes, the files and examples.
//
// The manual page utlinterf(1) is made from this same text when the program
// is built, so the layout carries meaning: a line at the left margin that
// ends in ":" after a blank line heads a section; "  utlinterf ..." lines are
// commands; an indented term followed by two or more blanks and its
// description (continued on lines indented to the description) is an item;
// "- " starts a note; anything else indented is running text.
QString TextoAyuda();

// The text that --version writes: the program's name and its version.
QString TextoVersion();
