#pragma once

// The ODBC interface's own declarations, with what they need first on
// Windows.
#include <QtGlobal>
#ifdef Q_OS_WIN
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>
