#include "app/option_checks.h"

#include <charconv>
#include <cstdint>

#include "model/errors.h"
#include "model/number_text.h"

// A Validator returns an empty text for a good value, else the reason; the parser puts the
// option's name in front of it. They have no description: the option's value name says it.

CLI::Validator WholeStepCount()
{
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::int32_t steps = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), steps);
            if (error != std::errc() || end != text.data() + text.size() || steps < 0)
                return "takes a whole number from 0 to 2147483647, not '" + text + "'";
            return {};
        },
        "");
}

CLI::Validator LawName()
{
    return CLI::Validator(
        [](std::string& text) -> std::string {
            for (const char* law : {"E", "PE", "SE", "SPE", "PES"})
                if (text == law)
                    return {};
            return "takes E, PE, SE, SPE or PES, not '" + text + "'";
        },
        "");
}

CLI::Validator NumberWithFullStop()
{
    return CLI::Validator(
        [](std::string& text) -> std::string {
            try {
                ParseNumber(text, '.');
            } catch (const ConversionError& error) {
                return error.what();
            }
            return {};
        },
        "");
}

CLI::Validator OneCharacter()
{
    return CLI::Validator(
        [](std::string& text) -> std::string {
            return text.size() == 1 ? std::string() : "takes one character, not '" + text + "'";
        },
        "");
}
