#pragma once
// The definition check of an effect block and its CSV export. The check
// lists what is wrong with the types and their parameters, one line each;
// the export writes the types, the parameters or their defaults as
// ";"-ended fields with CR LF line ends, in one of four layouts. Neither
// looks at the effect's common parameters.
#include <string>
#include <vector>

class QWidget;
class XGEFFECT;

enum EffectCsvLayout { csvTypes = 0, csvParams = 1, csvDefaults = 2, csvDefaultsByNumber = 3 };

// Every mistake of the definition, in the order the check finds them;
// empty when there is none.
std::vector<std::string> CheckEffectLines(const XGEFFECT& effect);
// The whole file of a layout.
std::string EffectCsvText(const XGEFFECT& effect, int layout);
// Writes the layout through a temporary file renamed over path, so a failed
// write leaves an old file whole; false when it failed.
bool WriteEffectCsv(const XGEFFECT& effect, int layout, const std::string& path);

// "Check effect ...": the lines (or "No warnings...") in the modal check
// result window, captioned "Check " and the effect's name.
void RunEffectCheck(QWidget* owner, const XGEFFECT& effect);
// "Export to Excel": asks for the file, writes it, reports a failure, and
// offers to open the written file.
void ExportEffectCsv(QWidget* owner, const XGEFFECT& effect, int layout);
