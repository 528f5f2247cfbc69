#pragma once

#include <string>

#include <QString>

namespace taon {

// What a user may type or paste into a numeric edit that is no number, or no finite one. "%" stands
// for the decimal separator the edit does not use.
inline const char* const BadTexts[] = {"",    "-",   "1-2", "1%5",      "7x",  "1e99999", "--2",
                                       " ",   "nan", "NAN", "-inf",     "INF", "infinity", "1e5000"};

inline std::string WithWrongSeparator(std::string text, char separator)
{
    for (char& c : text)
        if (c == '%')
            c = separator == '.' ? ',' : '.';
    return text;
}

inline QString ConversionMessage(const std::string& text)
{
    return QString::fromStdString("'" + text + "' is not a valid floating point value");
}

} // namespace taon
