/*
 * Turns a TOML sweep file into a SweepDefinition: its inputs, and a list of axes that each hold a
 * column name and the values to try, as texts. ReadSweepFile parses the file, refuses unknown keys
 * and reads the known ones in a fixed order, which becomes the order of the axes whatever the
 * order in the file. Each helper reads one key or table and reports mistakes through Complaints,
 * which throws, so reading ends at the first mistake found.
 */
#include "sweeps/sweep_definition.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <set>

#include "documents/quoted_name.h"
#include "documents/run_input.h"
#include "documents/taon_file.h"
#include "documents/whole_file.h"
#include "dynamics/law_descriptor.h"
#include "model/number_text.h"

namespace taon {

namespace {

// Reports what is wrong at a place of the sweep file.
class Complaints {
public:
    // The name is escaped once here, as each message begins with it.
    explicit Complaints(const std::string& file) : file_(EscapedText(file)) {}

    // Because this never returns, callers may use a value right after the check that complains
    // about it, as WholeNumber does with its pointer.
    [[noreturn]] void At(const toml::node& node, const std::string& reason) const { AtLine(node.source().begin.line, reason); }
    [[noreturn]] void AtLine(std::uint32_t line, const std::string& reason) const
    {
        throw SweepFileError(file_ + ":" + std::to_string(line) + ": " + reason);
    }
    [[noreturn]] void Whole(const std::string& reason) const { throw SweepFileError(file_ + ": " + reason); }

private:
    std::string file_;
};

// Worded to follow "not" in a message: dt = [[1]] gives "dt takes numbers, not a list".
std::string TypeName(const toml::node& node)
{
    switch (node.type()) {
    case toml::node_type::string: return "a string";
    case toml::node_type::integer: return "a whole number";
    case toml::node_type::floating_point: return "a number";
    case toml::node_type::boolean: return "true or false";
    case toml::node_type::array: return "a list";
    case toml::node_type::table: return "a table";
    default: return "a date or time";
    }
}

// A key's value as a list: a single value counts as a list of one.
std::vector<const toml::node*> ValuesOf(const std::string& key, const toml::node& node, const Complaints& complain)
{
    // The pointers lead into the parsed table, which has to outlive them; ReadSweepFile holds it
    // until it returns.
    std::vector<const toml::node*> values;
    if (const toml::array* list = node.as_array()) {
        for (const toml::node& value : *list)
            values.push_back(&value);
        // Passing an empty list on would make dt = [] look like a dt that was not given, which is
        // an axis without values.
        if (values.empty())
            complain.At(node, key + ": an empty list; give at least one value");
    } else {
        values.push_back(&node);
    }
    return values;
}

// The value as the summary shows it and the run reads it: the text given, or a number's shortest
// text (which reads back as the number written, to 17 digits; a string keeps more).
std::string NumberText(const std::string& key, const toml::node& value, const Complaints& complain)
{
    std::string text;
    if (const auto* given = value.as_string()) {
        text = given->get();
    } else if (const auto* whole = value.as_integer()) {
        text = std::to_string(whole->get());
    } else if (const auto* number = value.as_floating_point()) {
        char digits[64];
        // to_chars picks the shortest form that reads back the same, so 0.5 stays 0.5 and 0.0001
        // becomes 1e-04. It writes no terminating zero; the returned pointer marks the end.
        text.assign(digits, std::to_chars(digits, digits + sizeof digits, number->get()).ptr);
    } else {
        complain.At(value, key + " takes numbers, not " + TypeName(value));
    }
    try {
        // The number itself is dropped. The call is made for its exception, while there is still a
        // line of the sweep file to name.
        ParseNumber(text, '.');
    } catch (const ConversionError& error) {
        complain.At(value, key + ": " + EscapedText(error.what()));
    }
    return text;
}

// The texts of a key's values, each made by read from one value.
template <typename Read>
std::vector<std::string> TextsOf(const std::string& key, const toml::node& node, const Complaints& complain, Read read)
{
    // The texts keep the file's order, and a value given twice stays twice.
    std::vector<std::string> texts;
    for (const toml::node* value : ValuesOf(key, node, complain))
        texts.push_back(read(*value));
    return texts;
}

std::vector<std::string> NumberTexts(const std::string& key, const toml::node& node, const Complaints& complain)
{
    return TextsOf(key, node, complain, [&](const toml::node& value) { return NumberText(key, value, complain); });
}

std::vector<std::string> StringTexts(const std::string& key, const toml::node& node, const Complaints& complain)
{
    return TextsOf(key, node, complain, [&](const toml::node& value) {
        if (!value.is_string())
            complain.At(value, key + " takes strings, not " + TypeName(value));
        return value.as_string()->get();
    });
}

std::vector<std::string> LawTexts(const toml::node& node, const Complaints& complain)
{
    return TextsOf("law", node, complain, [&](const toml::node& value) {
        const auto* name = value.as_string();
        // One message serves both for a value that is no string and for a name LawNamed does not
        // know.
        if (!name || !LawNamed(name->get()))
            complain.At(value, "law takes " + LawNames(", ", " or "));
        return name->get();
    });
}

std::vector<std::string> SwitchTexts(const std::string& key, const toml::node& node, const Complaints& complain)
{
    return TextsOf(key, node, complain, [&](const toml::node& value) {
        if (!value.is_boolean())
            complain.At(value, key + " takes true or false, not " + TypeName(value));
        // The same spelling as the default "false" that ReadSweepFile puts in for a missing
        // switch.
        return std::string(value.as_boolean()->get() ? "true" : "false");
    });
}

std::int64_t WholeNumber(const std::string& key, const toml::node& value, std::int64_t least, std::int64_t most,
                         const Complaints& complain)
{
    // 100.0 is a floating-point value in TOML and is refused even though it is whole. The range is
    // tested on the 64-bit value, so a caller can narrow the result within its limits without
    // loss.
    const auto* whole = value.as_integer();
    if (!whole || whole->get() < least || whole->get() > most)
        complain.At(value, key + " takes whole numbers from " + std::to_string(least) + " to " + std::to_string(most));
    return whole->get();
}

std::vector<std::string> StepTexts(const toml::node& node, const Complaints& complain)
{
    return TextsOf("steps", node, complain, [&](const toml::node& value) {
        // Zero steps are allowed; the upper limit is 2147483647.
        return std::to_string(WholeNumber("steps", value, 0, INT32_MAX, complain));
    });
}

// slots = "all", [1, 3, 5], or ranges among them: ["1-12", 20].
std::vector<int> SlotNumbers(const toml::node& node, const Complaints& complain)
{
    const char* reason = "slots takes \"all\" or a list of slot numbers from 1 to 48 and ranges such as \"1-12\"";
    if (const auto* all = node.as_string(); all && all->get() == "all") {
        std::vector<int> slots;
        for (int slot = 1; slot <= MaxTaons; ++slot)
            slots.push_back(slot);
        return slots;
    }
    // A lone number or range is refused too: slots = 5 must be written [5], and "1-12" must stand
    // in a list.
    if (!node.is_array())
        complain.At(node, reason);
    // The set sorts the slots and drops repeats: ["3-5", 4, 1] gives 1, 3, 4, 5.
    std::set<int> slots;
    for (const toml::node* value : ValuesOf("slots", node, complain)) {
        if (value->is_integer()) {
            slots.insert(static_cast<int>(WholeNumber("slots", *value, 1, MaxTaons, complain)));
            continue;
        }
        const auto* range = value->as_string();
        int first = 0, last = 0;
        // A value that is neither a number nor a string becomes an empty text, which has no dash
        // and is refused below.
        const std::string text = range ? range->get() : std::string();
        const std::size_t dash = text.find('-');
        // The whole stretch must be digits of a slot number. In "1-12" the dash is at 1, so
        // characters 0 to 1 give 1 and 2 to 4 give 12. "1 - 12" fails because from_chars stops at
        // the space, and "1-2-3" because it stops at the second dash.
        const auto read = [&](std::size_t from, std::size_t to, int& slot) {
            const auto [end, error] = std::from_chars(text.data() + from, text.data() + to, slot);
            return error == std::errc() && end == text.data() + to && slot >= 1 && slot <= MaxTaons;
        };
        // The order of the tests matters: without a dash there are no bounds to read, and first
        // and last are compared only once both are read. "5-3" is refused, while "5-5" is slot 5.
        if (dash == std::string::npos || !read(0, dash, first) || !read(dash + 1, text.size(), last) || first > last)
            complain.At(*value, reason);
        for (int slot = first; slot <= last; ++slot)
            slots.insert(slot);
    }
    return {slots.begin(), slots.end()};
}

// A dot does not pass, as it separates a group's name from the key in a column such as slots1.A.
// Nor does a slash, so an example's name cannot lead out of the examples folder.
bool IsColumnName(const std::string& name)
{
    if (name.empty())
        return false;
    // isalnum is undefined for negative values, which a plain char can have beyond ASCII, hence
    // the cast.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
            return false;
    return true;
}

void RefuseUnknownKeys(const toml::table& table, const std::set<std::string>& known, const std::string& where,
                       const Complaints& complain)
{
    // The readers ask only for keys they know, so a misspelt one would otherwise be ignored
    // without a word. The line named is that of the key, not of its value.
    for (const auto& [key, value] : table)
        if (!known.count(std::string(key.str())))
            complain.AtLine(key.source().begin.line, "unknown key '" + EscapedText(key.str()) + "'" + where);
}

// The settings of A and B for one group of slots: a table of [[slots]].
void ReadSlotGroup(const toml::table& group, int number, const Complaints& complain, SweepDefinition& sweep)
{
    RefuseUnknownKeys(group, {"name", "slots", "A", "A_scale", "B", "B_scale"},
                      " in [[slots]] (it takes name, slots, A, A_scale, B and B_scale)", complain);
    // The number counts all groups, named or not: after a first group named inner, an unnamed
    // second one is slots2.
    std::string name = "slots" + std::to_string(number);
    if (const toml::node* given = group.get("name")) {
        if (!given->is_string() || !IsColumnName(given->as_string()->get()))
            complain.At(*given, "name takes a string of letters, digits, '_' and '-'");
        name = given->as_string()->get();
    }
    // Each group read so far has added at least one axis, so its name can be found in the columns.
    // The dot keeps "in" from matching "inner.A".
    for (const SweepAxis& axis : sweep.axes)
        if (axis.column.starts_with(name + "."))
            complain.At(group, "two [[slots]] tables are named '" + name + "'");
    const toml::node* slots = group.get("slots");
    if (!slots)
        complain.At(group, "[[slots]] needs slots, the slots its settings change");
    const std::vector<int> numbers = SlotNumbers(*slots, complain);
    bool setsAny = false;
    // Each key present becomes an axis of its own over the same slots: a group inner with A and
    // B_scale adds the columns inner.A and inner.B_scale.
    for (const auto& [key, kind] : {std::pair{"A", SweepAxisKind::SetA}, std::pair{"A_scale", SweepAxisKind::ScaleA},
                                    std::pair{"B", SweepAxisKind::SetB}, std::pair{"B_scale", SweepAxisKind::ScaleB}})
        if (const toml::node* values = group.get(key)) {
            sweep.axes.push_back({kind, name + "." + key, NumberTexts(key, *values, complain), numbers});
            setsAny = true;
        }
    // A group without settings would add no axis, and the search for repeated names above would
    // miss it.
    if (!setsAny)
        complain.At(group, "[[slots]] sets none of A, A_scale, B and B_scale");
}

void ReadRecord(const toml::node& node, const Complaints& complain, SweepDefinition& sweep)
{
    const toml::table* record = node.as_table();
    if (!record)
        complain.At(node, "record takes a table: [record]");
    RefuseUnknownKeys(*record, {"results"}, " in [record] (it takes results)", complain);
    // Without results, keepResults stays as the definition was created.
    if (const toml::node* results = record->get("results")) {
        if (!results->is_boolean())
            complain.At(*results, "results takes true or false, not " + TypeName(*results));
        sweep.keepResults = results->as_boolean()->get();
    }
}

// The inputs, checked now so that no run of the sweep fails for want of its input.
void ReadInputs(const toml::table& table, const std::filesystem::path& sweepFolder,
                const std::filesystem::path& examplesFolder, const Complaints& complain, SweepDefinition& sweep)
{
    const auto add = [&](const toml::node& where, const std::string& name, const std::filesystem::path& file) {
        // Record and points only serve the loading and are dropped; the input keeps its name, its
        // path and the time step Dt.
        TaonFileRecord record{};
        PicturePoints points;
        try {
            sweep.inputs.push_back({name, file.string(), LoadRunInput(file.string(), std::nullopt, record, points).Dt});
        } catch (const FileError& error) {
            complain.At(where, error.what());
        }
    };
    if (const toml::node* examples = table.get("examples"))
        for (const std::string& name : StringTexts("examples", *examples, complain)) {
            // The name is checked before a path is made of it. The complaint points at the key's
            // whole value, since StringTexts returns texts without their places.
            if (examplesFolder.empty() || !IsColumnName(name) ||
                !std::filesystem::is_regular_file(examplesFolder / (name + ".tao")))
                complain.At(*examples, "no example is named '" + EscapedText(name) + "' (taltomerix3 examples lists them)");
            add(*examples, name, examplesFolder / (name + ".tao"));
        }
    // A relative name is taken from the sweep file's folder, not the working directory; an
    // absolute one replaces that folder when joined.
    if (const toml::node* files = table.get("files"))
        for (const std::string& name : StringTexts("files", *files, complain))
            add(*files, name, sweepFolder / name);
    // Reached only when neither key is given, since an empty list was refused earlier; with no
    // value to point at, the message names just the file.
    if (sweep.inputs.empty())
        complain.Whole("names no input: give examples = [\"NAME\"] or files = [\"FILE.tao\"]");
    // The names stand in the order of sweep.inputs, so a value's position on this axis is also its
    // input's index.
    SweepAxis inputs{SweepAxisKind::Input, "input", {}, {}};
    for (const SweepInput& input : sweep.inputs)
        inputs.values.push_back(input.name);
    sweep.axes.push_back(inputs);
}

} // namespace

SweepDefinition ReadSweepFile(const std::string& name, const std::filesystem::path& examplesFolder)
{
    const Complaints complain(name);
    std::optional<std::string> text;
    try {
        text = TryReadWholeFile(name);
    } catch (const FileError& error) {
        complain.Whole(error.what());
    }
    // An empty result is told apart from a FileError, which brings its own reason.
    if (!text)
        complain.Whole("cannot be opened");
    toml::table table;
    try {
        table = toml::parse(*text, name);
    } catch (const toml::parse_error& error) {
        // There is no table yet and so no node to point at; the line comes from the parser's
        // error.
        complain.AtLine(error.source().begin.line, EscapedText(error.description()));
    }
    RefuseUnknownKeys(table, {"examples", "files", "law", "dt", "cool", "blockade", "steps", "slots", "record"},
                      " (a sweep file takes examples, files, law, dt, cool, blockade, steps, [[slots]] and [record])",
                      complain);
    SweepDefinition sweep;
    sweep.file = name;
    ReadInputs(table, std::filesystem::path(name).parent_path(), examplesFolder, complain, sweep);
    const toml::node* law = table.get("law");
    // A missing law still gets its axis, with the single value E, so the column is there in any
    // sweep.
    sweep.axes.push_back({SweepAxisKind::Law, "law", law ? LawTexts(*law, complain) : std::vector<std::string>{"E"}, {}});
    const toml::node* dt = table.get("dt");
    // Without dt the axis has no values: there is no common default, as each input brings its own
    // time step, noted by ReadInputs.
    sweep.axes.push_back({SweepAxisKind::Dt, "dt", dt ? NumberTexts("dt", *dt, complain) : std::vector<std::string>{}, {}});
    for (const auto& [key, kind] : {std::pair{"cool", SweepAxisKind::Cool}, std::pair{"blockade", SweepAxisKind::Blockade}}) {
        const toml::node* given = table.get(key);
        sweep.axes.push_back({kind, key, given ? SwitchTexts(key, *given, complain) : std::vector<std::string>{"false"}, {}});
    }
    const toml::node* steps = table.get("steps");
    if (!steps)
        complain.Whole("needs steps, the number of steps of each run");
    sweep.axes.push_back({SweepAxisKind::Steps, "steps", StepTexts(*steps, complain), {}});
    if (const toml::node* groups = table.get("slots")) {
        const toml::array* list = groups->as_array();
        // This test is what allows as_table to be dereferenced unchecked in the loop below.
        if (!list || !list->is_array_of_tables())
            complain.At(*groups, "slots takes tables: [[slots]]");
        int number = 0;
        for (const toml::node& group : *list)
            ReadSlotGroup(*group.as_table(), ++number, complain, sweep);
    }
    if (const toml::node* record = table.get("record"))
        ReadRecord(*record, complain, sweep);
    return sweep;
}

} // namespace taon
