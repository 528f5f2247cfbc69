#include "app/option_values.h"

#include <charconv>
#include <map>

#include "app/subcommand.h"
#include "model/errors.h"
#include "model/number_text.h"

namespace taon {

std::int32_t StepCountOption(const std::string& text)
{
    std::int32_t steps = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), steps);
    if (error != std::errc() || end != text.data() + text.size() || steps < 0)
        throw UsageError("--steps takes a whole number from 0 to 2147483647, not '" + text + "'");
    return steps;
}

Law LawOption(const std::string& text)
{
    static const std::map<std::string, Law> laws{
        {"E", Law::E}, {"PE", Law::PE}, {"SE", Law::SE}, {"SPE", Law::SPE}, {"PES", Law::PES}};
    const auto law = laws.find(text);
    if (law == laws.end())
        throw UsageError("--law takes E, PE, SE, SPE or PES, not '" + text + "'");
    return law->second;
}

Extended TimeStepOption(const std::string& text)
{
    try {
        return ParseNumber(text, '.');
    } catch (const ConversionError& error) {
        throw UsageError(std::string("--dt: ") + error.what());
    }
}

char SeparatorOption(const std::string& text)
{
    if (text.size() != 1)
        throw UsageError("--decimal-separator takes one character, not '" + text + "'");
    return text[0];
}

} // namespace taon
