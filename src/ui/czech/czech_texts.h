#pragma once
// The program speaks Czech whatever the desktop's language: Qt's own Czech
// catalogue for its dialogs, ours for the texts that catalogue lacks, and
// Czech numbers and file type names (10,0 mm; "Dokument PDF").

namespace sestava::czech {

// Installs the translators on the application (once; later calls do nothing)
// and makes Czech the default locale. Call after the application object exists.
void installCzechTexts();

} // namespace sestava::czech
