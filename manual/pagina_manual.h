#pragma once

#include <QString>

// The manual page utlinterf(1), in roff with the man macros, made from the
// text that --help writes, so that the two never say different things. Read
// the way TextoAyuda lays its text out: the first line gives the name and
// the one-line summary; before the first section, the command lines make
// the synopsis and the running text the description; each section heading
// becomes a section of the page (in capitals), each item a tagged paragraph
// with the term in bold (a placeholder word in capitals in italics), each
// note a bulleted paragraph, each command an unfilled block.
//
// `version` is what --version writes ("utlinterf 1.2.3") and goes to the
// page's footer, as does `fecha` (YYYY-MM-DD).
QString PaginaManual(const QString& ayuda, const QString& version, const QString& fecha);
