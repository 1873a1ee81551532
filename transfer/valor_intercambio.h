#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariant>

// One value of a row in the interface file, exact and typed:
// - Null is null; text is a JSON string, padding and all;
// - an integer is a JSON number (exact to 64 bits); a boolean is true/false;
// - every other kind is an object of one member naming it:
//   {"real": "1.5"} (shortest text that reads back to the same double),
//   {"int": "18446744073709551615"} (beyond a signed 64-bit integer),
//   {"date": "2024-02-29"}, {"time": "13:45:00.250"},
//   {"datetime": "2024-02-29T13:45:00.250"} (ISO 8601),
//   {"base64": "AAH/"} (binary; "" is the empty value, never Null).
// Decimals come from the database as their digit strings and travel as text.
QJsonValue ValorAJson(const QVariant& valor);

// The value that ValorAJson wrote. `error` receives why a JSON value is no
// value of the file (left untouched when it is one).
QVariant JsonAValor(const QJsonValue& json, QString& error);
// The same for a value of an array or object, read where it is.
QVariant JsonAValor(QJsonValueConstRef json, QString& error);
