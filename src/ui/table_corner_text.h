#pragma once

#include <QString>

class QTableView;

namespace taon {

// Shows a text in the corner of a table view where its two headers meet, drawn like a header
// section. The corner then no longer selects the whole table.
void SetCornerText(QTableView& table, const QString& text);

// The text shown there (empty when none was set).
QString CornerText(const QTableView& table);

} // namespace taon
