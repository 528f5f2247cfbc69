#pragma once

class QLineEdit;

// Makes the edit refuse every typed character that NumericKeyFilter turns into Escape. Keys that
// type nothing (arrows, Enter, Escape, shortcuts such as Ctrl+V) and pasted text pass untouched.
void FilterNumericKeys(QLineEdit& edit);
