// Between the core's UTF-8 and Qt's UTF-16.
#pragma once

#include <QString>

#include <string>
#include <string_view>

QString FromUtf8(std::string_view text);
std::string Utf8(const QString& text);

// UTF-16 units taken by the first `characters` code points of text (the
// core's carets count code points).
qsizetype CharactersToUnits(const QString& text, qsizetype characters);
