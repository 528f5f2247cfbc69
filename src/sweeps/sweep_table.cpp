/*
 * Formats the plan and the rows of a sweep as comma-separated text. The plan's lines and the
 * summary's rows both go through CsvLine, so equal settings give equal bytes, which Collect needs
 * to match a row to its plan line.
 */
#include "sweeps/sweep_table.h"

namespace taon {

std::string CsvLine(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k > 0)
            line += ',';
        const std::string& field = fields[k];
        if (field.find_first_of(",\"\r\n") == std::string::npos) {
            line += field;
            continue;
        }
        line += '"';
        // Quotes inside a quoted field are doubled: a"b is written as "a""b".
        for (char c : field)
            line += c == '"' ? std::string("\"\"") : std::string(1, c);
        line += '"';
    }
    return line + '\n';
}

std::string PlanTable(const SweepGrid& grid)
{
    std::string table = CsvLine(grid.Columns());
    for (std::int64_t number = 1; number <= grid.RunCount(); ++number)
        table += CsvLine(grid.Run(number).texts);
    return table;
}

// The order must match the fields SummaryRow adds. The list is static, so the reference stays
// valid.
const std::vector<std::string>& OutcomeColumns()
{
    static const std::vector<std::string> columns{
        "exit_status", "fault",      "fault_step",            "present",     "long_vector_cm", "speed_cm",
        "energy_start", "energy_end", "relative_energy_error", "energy_note", "wall_seconds"};
    return columns;
}

} // namespace taon
